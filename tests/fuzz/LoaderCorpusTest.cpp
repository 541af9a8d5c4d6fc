// Mutations of every file the game reads, run through the loaders in this process: each mutant
// is accepted or refused with the file and JSON path, and nothing else happens.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "Corpus.h"
#include "engine/input/InputTimeline.h"
#include "engine/video/VideoDecoder.h"

namespace {

using namespace fuzzcorpus;

class JsonCorpus : public ::testing::TestWithParam<std::size_t> {};

TEST_P(JsonCorpus, EveryMutantIsAcceptedOrRefusedWithFileAndPath) {
    const std::vector<JsonKind> kinds = jsonKinds();
    ASSERT_LT(GetParam(), kinds.size());
    const JsonKind& kind = kinds[GetParam()];
    SCOPED_TRACE(kind.name);
    const std::string shipped = readFile(kind.file);
    ASSERT_FALSE(shipped.empty()) << kind.file;
    ASSERT_EQ(judge([&] { kind.load(shipped, kind.fileName); }, kind.fileName).answer, Answer::Accepted)
        << "the shipped file itself must load";
    Mutator mutator(21 + GetParam());
    std::map<Answer, int> answers;
    std::vector<Mutant> mutants = mutator.mutateJson(shipped, kind.mutants);
    for (std::size_t i = 0; i < mutants.size(); ++i) {
        const Mutant& m = mutants[i];
        Judged j = judge([&] { kind.load(m.text, kind.fileName); }, kind.fileName);
        ++answers[j.answer];
        if (j.answer == Answer::Wrong)
            ADD_FAILURE() << m.name << ": " << j.message << " (kept in "
                          << keepFailure(kind.fileName, int(i), m.text) << ")";
    }
    // A corpus the loader refuses wholesale tests only the parser; one it accepts wholesale
    // damages nothing that matters.
    EXPECT_GE(answers[Answer::Accepted], std::max(2, kind.mutants / 40)) << "too few mutants accepted";
    EXPECT_GT(answers[Answer::Refused], kind.mutants / 4) << "too few mutants refused";
}

// The configuration, settings, services, the flight script, a recording, then every shipped level.
INSTANTIATE_TEST_SUITE_P(ShippedFiles, JsonCorpus,
                         ::testing::Range<std::size_t>(0, 5 + shippedLevels().size()));

// Each of these was answered wrongly once (a crash, another exception, a refusal without a path).
TEST(LoaderCorpus, MutantsThatFailedOnceAreRefusedWithFileAndPath) {
    struct Case {
        std::function<void(const std::string&, const std::string&)> load;
        std::string text;
        std::string expected; // the refusal's message after the file name
    };
    const std::vector<Case> cases = {
        // a number no double holds: nlohmann's overflow escaped as another exception, exit 1
        {loadConfig, R"({"Player": {"MaxTiltZ": 1e400}})", "/Player/MaxTiltZ: number out of range"},
        {loadLevel, R"({"name": "x", "maxFuel": -1e999})", "/maxFuel: number out of range"},
        {loadInput, R"({"events": [{"t": 1e400, "type": "key", "key": "F1"}]})", "/events/0/t: number out"},
        // a float field beyond a float's range became infinity
        {loadConfig, R"({"GamePlay": {"FuelDecreaseSpeed": 1e300}})",
         "/GamePlay/FuelDecreaseSpeed: number out"},
        {loadLevel, R"({"name": "x", "maxFuel": 1e39})", "/maxFuel: number out of range"},
        // the second of two equal keys silently won
        {loadSettings, R"({"CrossPromo": {"TimeoutSeconds": 5, "TimeoutSeconds": -1}})",
         "/CrossPromo/TimeoutSeconds: duplicate key"},
        // a terrain too large to sample or a scattered group too large to place stalled or
        // crashed the level's build
        {loadLevel, R"({"name": "x", "maxFuel": 10, "terrain": {"margin": 2147483648}})",
         "/terrain: the terrain would need"},
        {loadLevel, R"({"name": "x", "maxFuel": 10, "limits": {"min": [-1e6, 0, -1], "max": [1e6, 9, 9]}})",
         "/limits: the terrain would need 80033 x"},
        {loadLevel,
         R"({"name": "x", "maxFuel": 10, "scenery": [{"kind": "tree", "count": 2147483647, "min": [0, 0], "max": [9, 9]}]})",
         "/scenery/0/count: must be within [1, 2000]"},
        // a position near a float's limit, where the world's arithmetic reaches infinity
        {loadLevel,
         R"({"name": "x", "maxFuel": 10, "meteors": [{"position": [3e38, 0, 0], "rotation": [0, 0, 0], "speed": 1, "maxDistance": 9}]})",
         "/meteors/0/position: a component lies beyond"},
        // syntax errors named no path
        {loadServices, R"({"adMediation": {"sdkKey": "abc)", "/adMediation/sdkKey: parse error"},
        {loadLevel, "{\"name\": \"\xff\"}", "/name: parse error"},
    };
    for (const Case& c : cases) {
        Judged j = judge([&] { c.load(c.text, "f.json"); }, "f.json");
        EXPECT_EQ(j.answer, Answer::Refused) << c.text << ": " << j.message;
        EXPECT_TRUE(j.message.starts_with("f.json: " + c.expected)) << j.message;
    }
}

// --- the store -------------------------------------------------------------------------------

TEST(LoaderCorpus, EveryMutantOfAStoreOpensOrIsMovedAsideIntact) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "glidepath-store-corpus";
    std::filesystem::remove_all(dir);
    const std::string seed = seedStore(dir / "seed");
    Mutator mutator(7);
    std::vector<Mutant> mutants = mutator.mutateBytes(seed, 120);
    for (const std::string& sql : kStoreEdits) {
        writeFile(dir / "edit.sqlite", seed);
        exec(dir / "edit.sqlite", sql);
        mutants.push_back({"edited: " + sql, readFile(dir / "edit.sqlite")});
    }
    mutants.push_back({"an index out of step with its table", storeWithStaleIndex(seed)});
    int movedAside = 0, opened = 0;
    for (std::size_t i = 0; i < mutants.size(); ++i) {
        const Mutant& m = mutants[i];
        SCOPED_TRACE(m.name);
        const std::filesystem::path data = dir / std::to_string(i);
        std::filesystem::create_directories(data);
        writeFile(data / "prefs.sqlite", m.text);
        const std::string rowsBefore = storeRows(data / "prefs.sqlite");
        auto filesAside = [&] {
            std::vector<std::filesystem::path> aside;
            for (const auto& entry : std::filesystem::directory_iterator(data)) {
                const std::string name = entry.path().filename().string();
                if (name.starts_with("prefs.sqlite.corrupt-") && !name.ends_with("-wal") &&
                    !name.ends_with("-shm"))
                    aside.push_back(entry.path());
            }
            return aside;
        };
        std::unique_ptr<engine::KeyValueStore> store = engine::KeyValueStore::open(data / "prefs.sqlite");
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->writable());
        for (const engine::PrefEntry& entry : store->entries()) {
            EXPECT_TRUE(store->has(entry.key));
            // Whatever the file held, a float read back is a number the game can use.
            if (entry.type == engine::PrefType::Float) {
                EXPECT_TRUE(std::isfinite(store->getFloat(entry.key))) << entry.key;
            }
        }
        const std::vector<std::filesystem::path> aside = filesAside();
        if (aside.empty()) {
            ++opened;
            // Opening reads; it changes no value it was given.
            EXPECT_EQ(storeRows(data / "prefs.sqlite"), rowsBefore);
        } else {
            ++movedAside;
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_TRUE(readFile(aside[0]) == m.text) << "the file moved aside is not the file as it was";
        }
        // Whatever was opened or started afresh takes the next write.
        EXPECT_TRUE(store->setInt("GameLaunchCount", 5));
        store.reset();
    }
    EXPECT_GT(opened, 10);
    EXPECT_GT(movedAside, 10);
    std::filesystem::remove_all(dir);
}

// --- the downloaded clip ---------------------------------------------------------------------

// Twice through an opened clip, as the looping window plays it, converting every picture; a
// broken stream ends with a reason.
void playTwice(engine::VideoDecoder& decoder) {
    std::vector<std::uint8_t> rgba(std::size_t(decoder.width()) * std::size_t(decoder.height()) * 4);
    int frames = 0;
    for (int pass = 0; pass < 2; ++pass) {
        engine::VideoDecoder::Read read;
        while ((read = decoder.readFrame()) == engine::VideoDecoder::Read::Frame && frames < 200) {
            EXPECT_TRUE(std::isfinite(decoder.pendingTime()) && std::isfinite(decoder.pendingDuration()));
            decoder.takeFrame();
            if (decoder.convertFrame(rgba)) ++frames;
        }
        if (read == engine::VideoDecoder::Read::Error) {
            EXPECT_FALSE(decoder.error().empty());
        }
        if (read == engine::VideoDecoder::Read::Error || !decoder.rewind()) break;
    }
}

// Clips the fuzzer once broke the decoder with: a picture one pixel wide (the converter wrote past
// the buffer) and a colour matrix byte that names no matrix.
TEST(LoaderCorpus, ClipsThatOnceBrokeTheDecoderPlayOrAreRefusedWithAReason) {
    for (const char* name : {"clip_one_pixel_wide.mp4", "clip_strange_colour_matrix.mp4"}) {
        SCOPED_TRACE(name);
        engine::VideoDecoder decoder;
        if (decoder.open(std::filesystem::path(FUZZ_REGRESSIONS_DIR) / name))
            playTwice(decoder);
        else
            EXPECT_FALSE(decoder.error().empty());
    }
}

TEST(LoaderCorpus, EveryMutantOfAClipPlaysOrIsRefusedWithAReason) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "glidepath-clip-corpus";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string clip = readFile(FUZZ_CORPUS_CLIP);
    ASSERT_FALSE(clip.empty());
    Mutator mutator(8);
    int played = 0, refused = 0;
    std::vector<Mutant> mutants = mutator.mutateBytes(clip, 120);
    for (std::size_t i = 0; i < mutants.size(); ++i) {
        const Mutant& m = mutants[i];
        SCOPED_TRACE(m.name);
        writeFile(dir / "VideoAd.mp4", m.text);
        engine::VideoDecoder decoder;
        if (!decoder.open(dir / "VideoAd.mp4")) {
            EXPECT_FALSE(decoder.error().empty());
            ++refused;
            continue;
        }
        playTwice(decoder);
        ++played;
    }
    EXPECT_GT(played, 10);
    EXPECT_GT(refused, 10);
    std::filesystem::remove_all(dir);
}

} // namespace

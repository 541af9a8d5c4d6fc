// A handful of mutants of each file kind through the real game: a refused file stops start-up
// with exit status 2 and the file and JSON path on stderr, before the store is touched; an
// accepted one runs; nothing crashes or hangs.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

#include "Corpus.h"
#include "TestHttpServer.h"

namespace {

using namespace fuzzcorpus;

struct GameRun {
    int status = -1;
    std::string out;
    std::string err;
};

// No run may take long: a hang is ended by timeout and reads as status 124.
GameRun runGame(const std::filesystem::path& i_Dir, const std::string& i_Args) {
    const std::filesystem::path out = i_Dir / "stdout.txt", err = i_Dir / "stderr.txt";
    const std::string command = "timeout 120 " + std::string(GLIDEPATH_BINARY) + " " + i_Args + " >" +
                                out.string() + " 2>" + err.string();
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(out), readFile(err)};
}

std::string lastLine(const std::string& i_Text) {
    std::size_t end = i_Text.find_last_not_of('\n');
    if (end == std::string::npos) return "";
    std::size_t start = i_Text.rfind('\n', end);
    return i_Text.substr(start == std::string::npos ? 0 : start + 1,
                         end - (start == std::string::npos ? 0 : start + 1) + 1);
}

class BinaryCorpus : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("glidepath-binary-corpus-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        if (!HasFailure()) std::filesystem::remove_all(dir);
    }

    // A data folder a first session left: the store exists and holds its launch.
    std::filesystem::path playedDataDir(const std::string& i_Name) {
        const std::filesystem::path data = dir / i_Name;
        std::filesystem::create_directories(data);
        writeFile(data / "prefs.sqlite", seedStore(dir / ("seed-" + i_Name)));
        return data;
    }

    std::filesystem::path dir;
};

// --- JSON files ------------------------------------------------------------------------------

class BinaryJsonCorpus : public BinaryCorpus, public ::testing::WithParamInterface<std::string> {};

// The file the game is given for a mutant, and the argument that names it.
struct Placed {
    std::filesystem::path file;
    std::string argument;
};

Placed place(const JsonKind& i_Kind, const Mutant& i_Mutant, const std::filesystem::path& i_Dir) {
    std::filesystem::create_directories(i_Dir);
    if (i_Kind.flag == "--levels") {
        // Every shipped level beside the mutant, as a level folder.
        for (const std::filesystem::path& level : shippedLevels())
            std::filesystem::copy_file(level, i_Dir / level.filename());
        writeFile(i_Dir / i_Kind.fileName, i_Mutant.text);
        return {i_Dir / i_Kind.fileName, "--levels " + i_Dir.string()};
    }
    writeFile(i_Dir / i_Kind.fileName, i_Mutant.text);
    return {i_Dir / i_Kind.fileName, i_Kind.flag + " " + (i_Dir / i_Kind.fileName).string()};
}

TEST_P(BinaryJsonCorpus, RefusedMutantsStopWithStatus2FileAndPathAndLeaveTheStoreAlone) {
    std::vector<JsonKind> kinds = jsonKinds();
    auto kind =
        std::find_if(kinds.begin(), kinds.end(), [&](const JsonKind& k) { return k.name == GetParam(); });
    ASSERT_NE(kind, kinds.end());
    Mutator mutator(1000 + static_cast<std::uint64_t>(kind - kinds.begin()));
    std::vector<Mutant> mutants = mutator.mutateJson(readFile(kind->file), 44);
    int refused = 0, accepted = 0;
    for (std::size_t i = 0; i < mutants.size() && (refused < 3 || accepted < 1); ++i) {
        const Mutant& m = mutants[i];
        SCOPED_TRACE(m.name);
        const std::filesystem::path caseDir = dir / std::to_string(i);
        Placed placed = place(*kind, m, caseDir / "files");
        Judged inProcess = judge([&] { kind->load(m.text, placed.file.string()); }, placed.file.string());
        ASSERT_NE(inProcess.answer, Answer::Wrong) << inProcess.message;
        if (inProcess.answer == Answer::Refused ? refused >= 3 : accepted >= 1) continue;
        const std::filesystem::path data = playedDataDir("data-" + std::to_string(i));
        const std::string rowsBefore = storeRows(data / "prefs.sqlite");
        GameRun run =
            runGame(caseDir, "--headless --frames 5 --data-dir " + data.string() + " " + placed.argument);
        if (inProcess.answer == Answer::Refused) {
            ++refused;
            EXPECT_EQ(run.status, 2) << run.err;
            // The game's message is the loader's: the file, the JSON path, the fault.
            EXPECT_NE(run.err.find("glidepath: " + inProcess.message), std::string::npos)
                << "stderr: " << run.err << "\nexpected: " << inProcess.message;
            EXPECT_EQ(storeRows(data / "prefs.sqlite"), rowsBefore) << "a refused start changed the store";
        } else {
            ++accepted;
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_TRUE(nlohmann::json::parse(lastLine(run.out), nullptr, false).is_object()) << run.out;
        }
    }
    EXPECT_EQ(refused, 3);
    EXPECT_EQ(accepted, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BinaryJsonCorpus,
                         ::testing::Values("config", "settings", "services", "level 03_coast.json",
                                           "level 10_storm.json", "script", "recording"),
                         [](const auto& i_Info) {
                             std::string name;
                             for (char c : i_Info.param)
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

// --- the store -------------------------------------------------------------------------------

class BinaryStoreCorpus : public BinaryCorpus, public ::testing::WithParamInterface<int> {};

// The store is never a reason to refuse a start: the game runs on what it can read, and a file it
// cannot read is moved aside whole.
TEST_P(BinaryStoreCorpus, TheGameRunsOnAMutatedStoreAndKeepsAnUnreadableOneAside) {
    const std::string seed = seedStore(dir / "seed");
    std::vector<Mutant> mutants;
    for (const std::size_t edit : {0u, 1u, 2u, 3u, 5u, 9u, 13u, 17u}) {
        writeFile(dir / "edit.sqlite", seed);
        exec(dir / "edit.sqlite", kStoreEdits[edit]);
        mutants.push_back({"edited: " + kStoreEdits[edit], readFile(dir / "edit.sqlite")});
    }
    Mutator mutator(77);
    for (Mutant& m : mutator.mutateBytes(seed, 3))
        mutants.push_back(std::move(m));
    const Mutant& m = mutants.at(static_cast<std::size_t>(GetParam()));
    SCOPED_TRACE(m.name);
    const std::filesystem::path data = dir / "data";
    std::filesystem::create_directories(data);
    writeFile(data / "prefs.sqlite", m.text);
    // Long enough for the game scene, whose managers read and step the stored counters.
    GameRun run = runGame(dir, "--headless --seconds 3 --data-dir " + data.string());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(nlohmann::json::parse(lastLine(run.out), nullptr, false).is_object()) << run.out;
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("prefs.sqlite.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
            EXPECT_TRUE(readFile(entry.path()) == m.text) << "the file moved aside is not the file as it was";
            EXPECT_NE(run.err.find("was corrupt or unreadable"), std::string::npos) << run.err;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Mutants, BinaryStoreCorpus, ::testing::Range(0, 11));

// --- the downloaded clip ---------------------------------------------------------------------

class BinaryClipCorpus : public BinaryCorpus, public ::testing::WithParamInterface<int> {};

// The clip comes from the network on a second run; a damaged one plays or fails, and the game
// goes on either way.
TEST_P(BinaryClipCorpus, ADamagedClipPlaysOrFailsAndTheGameGoesOn) {
    Mutator mutator(88);
    std::vector<Mutant> mutants = mutator.mutateBytes(readFile(FUZZ_CORPUS_CLIP), 6);
    const Mutant& m = mutants.at(static_cast<std::size_t>(GetParam()));
    SCOPED_TRACE(m.name);
    TestHttpServer server;
    server.on("/promo.txt", TestHttpServer::Reply::answer(200, [&] {
                  static constexpr char alphabet[] =
                      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
                  std::string text;
                  for (std::size_t i = 0; i < m.text.size(); i += 3) {
                      const std::size_t n = std::min<std::size_t>(3, m.text.size() - i);
                      unsigned group = 0;
                      for (std::size_t k = 0; k < 3; ++k)
                          group = (group << 8) | (k < n ? static_cast<unsigned char>(m.text[i + k]) : 0u);
                      for (std::size_t k = 0; k < 4; ++k)
                          text += k <= n ? alphabet[(group >> (18 - 6 * k)) & 0x3F] : '=';
                  }
                  return text;
              }()));
    nlohmann::json settings = {{"CrossPromo", {{"VideoAdUrlBase64", server.url("/promo.txt")}}}};
    writeFile(dir / "settings.json", settings.dump());
    const std::filesystem::path data = playedDataDir("data");
    GameRun run = runGame(dir, "--headless --seconds 5 --settings " + (dir / "settings.json").string() +
                                   " --data-dir " + data.string());
    ASSERT_EQ(run.status, 0) << run.err;
    nlohmann::json summary = nlohmann::json::parse(lastLine(run.out), nullptr, false);
    ASSERT_TRUE(summary.is_object()) << run.out;
    // The game keeps its warnings to itself; the summary tells how the clip fared.
    EXPECT_TRUE(summary["promoVideo"] == "playing" || summary["promoVideo"] == "failed") << summary.dump();
}

INSTANTIATE_TEST_SUITE_P(Mutants, BinaryClipCorpus, ::testing::Range(0, 6));

} // namespace

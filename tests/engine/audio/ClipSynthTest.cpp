/*
 * Holds each clip in kSynths to loose bounds on length, level and edges, to a stored hash of its
 * samples, and to the promised form that can stand in for it. The tests walk the same table, and
 * the hash list runs parallel to it, so a new clip needs an entry in both at the same place.
 * Promised clips are compared with a chosen device open, because the kind of device decides what a
 * promise delivers. A last test plays the engine drone through the loopback mixer.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>

#include "LoopbackFixture.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

// The name must equal the one the clip reports. The loops flag selects which edge check applies
// and keeps loops out of the one-shot promise test. The length bounds are inclusive, so equal
// bounds demand an exact length.
struct Synth {
    const char* name;
    AudioClipPtr (*make)();
    bool loops;
    float minSeconds, maxSeconds;
};

const Synth kSynths[] = {
    {"engine_drone", &ClipSynth::engineDrone, true, 1.0f, 1.0f},
    {"whoosh", &ClipSynth::whoosh, false, 0.3f, 1.5f},
    {"coin", &ClipSynth::coin, false, 0.2f, 0.8f},
    {"explosion", &ClipSynth::explosion, false, 0.8f, 3.0f},
    {"click", &ClipSynth::click, false, 0.01f, 0.1f},
    {"success", &ClipSynth::success, false, 0.5f, 2.0f},
    {"failure", &ClipSynth::failure, false, 0.5f, 2.0f},
    {"pickup", &ClipSynth::pickup, false, 0.2f, 1.0f},
    {"boost", &ClipSynth::boost, false, 0.4f, 1.5f},
    {"refuel_start", &ClipSynth::refuelStart, false, 0.3f, 1.0f},
    {"refuel_stop", &ClipSynth::refuelStop, false, 0.3f, 1.0f},
    {"gear", &ClipSynth::gear, false, 0.3f, 1.0f},
    {"touch_down", &ClipSynth::touchDown, false, 0.2f, 1.0f},
    {"coin_land", &ClipSynth::coinLand, false, 0.05f, 0.3f},
    {"fuel_warning", &ClipSynth::fuelWarning, false, 0.3f, 1.0f},
    {"screen_open", &ClipSynth::screenOpen, false, 0.1f, 0.5f},
    {"screen_close", &ClipSynth::screenClose, false, 0.1f, 0.5f},
    {"music_loop", &ClipSynth::musicLoop, true, 32.0f, 32.0f},
};

// Largest jump between neighbouring samples, used as the measure of how big a step the clip itself
// contains. Fewer than two samples give 0.
float largestStep(const std::vector<float>& s) {
    float step = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        step = std::max(step, std::abs(s[i] - s[i - 1]));
    return step;
}

TEST(ClipSynthTest, EveryClipIsDeterministicAudibleAndClean) {
    for (const Synth& synth : kSynths) {
        SCOPED_TRACE(synth.name);
        AudioClipPtr clip = synth.make();
        const auto& s = clip->samples();
        EXPECT_EQ(clip->name(), synth.name);
        EXPECT_EQ(clip->sampleRate(), ClipSynth::kSampleRate);
        EXPECT_GE(clip->length(), synth.minSeconds);
        EXPECT_LE(clip->length(), synth.maxSeconds);
        // Synthesises the clip a second time and compares every sample, so state carried from one
        // call to the next would show here.
        EXPECT_EQ(s, synth.make()->samples()) << "same samples every time";
        EXPECT_GT(wave::rms(s), 0.03);
        EXPECT_LE(wave::peak(s), 0.9f) << "headroom for mixing";
        if (synth.loops) {
            // Wrapping from the last sample to the first is no bigger a step than any inside.
            EXPECT_LE(std::abs(s.front() - s.back()), largestStep(s));
        } else {
            // A one-shot starts from silence and falls back to it, so an edge away from zero would
            // be heard as a click.
            EXPECT_LT(std::abs(s.front()), 1e-3f);
            EXPECT_LT(std::abs(s.back()), 1e-3f);
        }
    }
}

// The loops' lengths and peaks are known without synthesising them; they must be the made clips'.
TEST(ClipSynthTest, PromisedLoopsMeasureAsTheirSynthesisedClips) {
    AudioDevice::openClock();
    const struct {
        AudioClipPtr (*promise)();
        AudioClipPtr (*make)();
    } loops[] = {{&ClipSynth::promisedEngineDrone, &ClipSynth::engineDrone},
                 {&ClipSynth::promisedMusicLoop, &ClipSynth::musicLoop}};
    for (const auto& loop : loops) {
        const AudioClipPtr promised = loop.promise();
        const AudioClipPtr made = loop.make();
        SCOPED_TRACE(made->name());
        EXPECT_EQ(promised->name(), made->name());
        EXPECT_EQ(promised->sampleCount(), made->sampleCount());
        EXPECT_EQ(promised->sampleRate(), made->sampleRate());
        // Compared without a tolerance: a promised peak that is merely close to the made one
        // fails.
        EXPECT_EQ(promised->peak(), made->peak());
    }
    AudioDevice::close();
}

// The bits of every clip's samples as the game has always made them: reorganising the
// synthesiser must not change a sound.
TEST(ClipSynthTest, EveryClipKeepsItsSamplesBitForBit) {
    // Entries must stand in the same order as in kSynths, since the two are paired by index. The
    // count is in samples: 19845 at 44100 per second is 0.45 s.
    const struct {
        const char* name;
        std::size_t count;
        std::uint64_t hash;
    } expected[] = {
        {"engine_drone", 44100, 0x735edb5bf82d2e2cull}, {"whoosh", 30870, 0x9533f66ec4cb674cull},
        {"coin", 19845, 0xb4e2012baf9c0a85ull},         {"explosion", 66150, 0x309fcfc2c0cc5a68ull},
        {"click", 1544, 0x8a0ad7cc840b33a5ull},         {"success", 41013, 0xab0c4ab10cf4043aull},
        {"failure", 50274, 0x62f7bb1442618aacull},      {"pickup", 24255, 0x2b690e31148c89f8ull},
        {"boost", 39690, 0x24db49cf7444c768ull},        {"refuel_start", 30870, 0xa176ba053f66ae42ull},
        {"refuel_stop", 24255, 0x14f53a2a3378a45bull},  {"gear", 31752, 0x239061dc3c0696e9ull},
        {"touch_down", 22050, 0x4dd7f61a369ab650ull},   {"coin_land", 7056, 0xf694ca0960834e2eull},
        {"fuel_warning", 27342, 0xcadda1ca9f288478ull}, {"screen_open", 12348, 0x647b097049c6eb3cull},
        {"screen_close", 12348, 0x607d610d5920c19eull}, {"music_loop", 1411200, 0xa31bfa62a0c3dcc5ull},
    };
    // Checked before the loop, which indexes both tables with one counter and would otherwise read
    // past the shorter one.
    ASSERT_EQ(std::size(expected), std::size(kSynths));
    for (std::size_t i = 0; i < std::size(kSynths); ++i) {
        const AudioClipPtr clip = kSynths[i].make();
        // Compares the text and not the pointers, and stops at the first entry out of order, where
        // a hash mismatch would only mislead.
        ASSERT_STREQ(kSynths[i].name, expected[i].name);
        SCOPED_TRACE(clip->name());
        EXPECT_EQ(clip->name(), expected[i].name);
        EXPECT_EQ(clip->sampleCount(), expected[i].count);
        std::uint64_t hash = 1469598103934665603ull; // FNV-1a over the samples' bits
        for (float v : clip->samples()) {
            std::uint32_t bits;
            // Hashing the bits is stricter than comparing floats: 0.0 and -0.0 are equal as values
            // but hash differently. Each step takes a whole 32-bit sample, so the results do not
            // match a hash run over single bytes.
            std::memcpy(&bits, &v, sizeof bits);
            hash = (hash ^ bits) * 1099511628211ull;
        }
        EXPECT_EQ(hash, expected[i].hash);
    }
}

// Where nothing reads samples the one-shots are known by their scores; whatever the mixer asks
// of them must read as the synthesised clip, and a device that mixes gets the clip itself.
TEST(ClipSynthTest, PromisedOneShotsReadAsTheirSynthesisedClips) {
    for (bool clock : {true, false}) {
        SCOPED_TRACE(clock ? "clock" : "loopback");
        clock ? AudioDevice::openClock() : AudioDevice::openLoopback();
        for (const Synth& s : kSynths) {
            // Loops are promised through functions of their own, which the test above covers.
            if (s.loops) continue;
            const AudioClipPtr promised = ClipSynth::promised(s.make);
            const AudioClipPtr made = s.make();
            SCOPED_TRACE(made->name());
            EXPECT_EQ(promised->name(), made->name());
            EXPECT_EQ(promised->sampleCount(), made->sampleCount());
            EXPECT_EQ(promised->sampleRate(), made->sampleRate());
            EXPECT_EQ(promised->peak(), made->peak());
            // The times run from the whole clip to 5 s, beyond the longest one-shot of 1.5 s, so
            // asking past the end is covered. 0.45 s is exactly the length of the coin clip.
            for (float t : {0.0f, 0.011f, 0.05f, 0.2f, 0.45f, 1.2f, 5.0f})
                EXPECT_EQ(promised->peakFrom(t), made->peakFrom(t)) << t;
            // Samples come last: once they have been asked for, a promised clip could answer the
            // other questions from them, and the checks above would no longer test its own
            // measures.
            EXPECT_EQ(promised->samples(), made->samples());
        }
    }
    AudioDevice::close();
}

// The same seed gives the same first value, so one draw by either noisy clip would shift the value
// read afterwards. Otherwise the moment a clip is made would change the game's random sequence.
TEST(ClipSynthTest, SynthesisDoesNotDrawFromTheGameRandomSource) {
    Random::seed(7);
    const float expected = Random::value();
    Random::seed(7);
    ClipSynth::explosion();
    ClipSynth::whoosh();
    EXPECT_EQ(Random::value(), expected);
}

using ClipSynthPlaybackTest = LoopbackTest;

TEST_F(ClipSynthPlaybackTest, DroneLoopsAndItsPitchFollowsTheSource) {
    AudioSource& s = source(ClipSynth::engineDrone());
    s.setLoop(true);
    s.play();
    // The drone is one second long, so this reaches into its third pass and shows that it loops.
    render(2.5);
    EXPECT_TRUE(s.isPlaying());
    const int slow = wave::upwardCrossings(render(1.0));
    s.setPitch(1.5f);
    // Discarded so that the second count holds only sound at the new pitch. Both counts cover one
    // second, which makes their ratio the pitch ratio directly; 1.4 to 1.6 passes.
    render(0.05);
    const int fast = wave::upwardCrossings(render(1.0));
    EXPECT_NEAR(double(fast) / slow, 1.5, 0.1);
}

} // namespace

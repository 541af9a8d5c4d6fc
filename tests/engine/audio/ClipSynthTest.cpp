#include <gtest/gtest.h>

#include "LoopbackFixture.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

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
        EXPECT_EQ(s, synth.make()->samples()) << "same samples every time";
        EXPECT_GT(wave::rms(s), 0.03);
        EXPECT_LE(wave::peak(s), 0.9f) << "headroom for mixing";
        if (synth.loops) {
            // Wrapping from the last sample to the first is no bigger a step than any inside.
            EXPECT_LE(std::abs(s.front() - s.back()), largestStep(s));
        } else {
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
        EXPECT_EQ(promised->peak(), made->peak());
    }
    AudioDevice::close();
}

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
    render(2.5);
    EXPECT_TRUE(s.isPlaying());
    const int slow = wave::upwardCrossings(render(1.0));
    s.setPitch(1.5f);
    render(0.05);
    const int fast = wave::upwardCrossings(render(1.0));
    EXPECT_NEAR(double(fast) / slow, 1.5, 0.1);
}

} // namespace

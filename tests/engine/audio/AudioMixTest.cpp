#include <cmath>
#include <numbers>
#include <vector>

#include "LoopbackFixture.h"

using namespace engine;

namespace {

using AudioMixTest = LoopbackTest;

// Worst case for a mix: the same clip started again and again in the same instant, so every
// copy's peaks line up.
void fire(AudioSource& s, const AudioClipPtr& clip, int count) {
    for (int i = 0; i < count; ++i)
        s.playOneShot(clip);
}

TEST_F(AudioMixTest, OneShotsPiledOnASourceStayWithinItsPeakLimit) {
    const AudioClipPtr loud = wave::tone(441, 0.5, 0.9f);
    struct Case {
        float limit;
        int shots;
    };
    for (Case c : {Case{0.5f, 40}, Case{0.9f, 3}, Case{0.2f, 1}}) {
        SCOPED_TRACE(testing::Message() << "limit " << c.limit << ", " << c.shots << " shots");
        AudioSource& s = source(nullptr);
        s.setPeakLimit(c.limit);
        fire(s, loud, c.shots);
        EXPECT_LE(s.soundingPeak(), c.limit * 1.0001f);
        const float peak = wave::peak(render(0.3));
        EXPECT_LE(peak, c.limit * 1.01f);
        EXPECT_GE(peak, c.limit * 0.9f) << "the room is filled, not left empty";
        s.stop();
    }
    AudioSource& unlimited = source(nullptr);
    fire(unlimited, loud, 4);
    EXPECT_GT(wave::peak(render(0.3)), 1.5f) << "without a limit the same pile clips";
}

TEST_F(AudioMixTest, RoomComesBackAsTheSoundsAlreadyPlayingDecay) {
    // Loud for a tenth of a second, then a quiet tail.
    std::vector<float> samples(kRate);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            (i < kRate / 10 ? 0.8f : 0.05f) * float(std::sin(2 * std::numbers::pi * 441 * i / kRate));
    const AudioClipPtr burst = AudioClip::fromSamples("burst", std::move(samples), kRate);
    AudioSource& s = source(nullptr);
    s.setPeakLimit(0.85f);
    s.playOneShot(burst);
    s.playOneShot(burst);
    EXPECT_EQ(s.playingOneShots().size(), 1u) << "a tenth of a sound would only be noise";
    render(0.15);
    s.playOneShot(burst);
    EXPECT_EQ(s.playingOneShots().size(), 2u) << "the first one's tail leaves room for a full one";
    EXPECT_NEAR(s.soundingPeak(), 0.8f + 0.05f, 0.02f);
    EXPECT_LE(wave::peak(render(0.2)), 0.86f);
}

// On the clock device a one-shot kept by its measures is synthesised only when its remaining
// peaks decide whether the next one fits, and the mix decides as it would with the made clip.
TEST(ClockMixTest, AMeasuredClipIsMadeOnlyWhenItsLaterPeaksDecide) {
    constexpr int kRate = 44100;
    auto makeBurst = [] { // loud for a tenth of a second, then a quiet tail
        std::vector<float> samples(kRate);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] =
                (i < kRate / 10 ? 0.8f : 0.05f) * float(std::sin(2 * std::numbers::pi * 441 * i / kRate));
        return AudioClip::fromSamples("burst", std::move(samples), kRate);
    };
    const AudioClipPtr reference = makeBurst();
    struct Case {
        const char* what;
        float limit;
        int runs; // of the synthesiser, for the clip kept by its measures
    };
    for (Case c : {Case{"room for both", 2.0f, 0}, Case{"room only past the loud start", 0.85f, 1}}) {
        SCOPED_TRACE(c.what);
        std::size_t playing[2] = {};
        for (bool measured : {false, true}) {
            Time::reset();
            AudioDevice& clock = AudioDevice::openClock();
            Scene scene;
            scene.start();
            int runs = 0;
            const AudioClipPtr clip =
                measured
                    ? AudioClip::measuredOnDemand("burst", reference->sampleCount(), kRate, reference->peak(),
                                                  [&] {
                                                      ++runs;
                                                      return makeBurst();
                                                  })
                    : reference;
            auto& s = scene.createObject("source").addComponent<AudioSource>();
            s.setPlayOnAwake(false);
            s.setPeakLimit(c.limit);
            s.playOneShot(clip);
            clock.advance(0.15);
            s.playOneShot(clip);
            playing[measured] = s.playingOneShots().size();
            if (measured) {
                EXPECT_EQ(runs, c.runs);
            }
            AudioDevice::close();
        }
        EXPECT_EQ(playing[1], playing[0]);
        EXPECT_EQ(playing[0], 2u);
    }
}

} // namespace

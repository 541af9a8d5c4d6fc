/*
 * Drives AudioSource and AudioListener on a loopback device and judges them by the rendered
 * samples: RMS for level, upward crossings for pitch, and time() for position. Playback moves on
 * as render() is called, so a test decides exactly how much sound has passed. After a change of
 * gain or a stop, a short render is discarded before measuring, because the mixer ramps the
 * change. Expected levels derive from the RMS of the default tone or from a baseline measured
 * earlier in the same test.
 */
#include "LoopbackFixture.h"
#include "engine/audio/AudioListener.h"

using namespace engine;

namespace {

using AudioSourceTest = LoopbackTest;

// A 0.5-amplitude sine has an RMS of 0.5 / sqrt(2).
constexpr double kToneRms = 0.35355;

TEST_F(AudioSourceTest, PlayingSourceIsHeardAtFullLevel) {
    AudioSource& s = source(wave::tone(441, 1.0));
    EXPECT_FALSE(s.isPlaying());
    EXPECT_LT(wave::rms(render(0.05)), 1e-6) << "nothing plays before play()";
    s.play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(wave::rms(render(0.25)), kToneRms, kToneRms * 0.03) << "2D sound: no distance fall-off";
    EXPECT_NEAR(s.time(), 0.25, 0.01);
}

// Mute acts on the gain and leaves the playback position running, so unmuting carries on further
// into the clip instead of where the mute began.
TEST_F(AudioSourceTest, MutedSourceIsSilentButKeepsPlaying) {
    AudioSource& s = source(wave::tone(441, 1.0));
    s.setLoop(true);
    s.play();
    render(0.05);
    s.setMute(true);
    render(0.02); // the gain change is ramped over a few milliseconds
    EXPECT_LT(wave::rms(render(0.2)), 1e-4);
    EXPECT_TRUE(s.isPlaying());
    // 0.05 + 0.02 + 0.2 s have been rendered, so about 0.27 s is expected; a mute that held the
    // position would leave it near 0.05.
    EXPECT_GT(s.time(), 0.2);
    s.setMute(false);
    render(0.02);
    EXPECT_NEAR(wave::rms(render(0.1)), kToneRms, kToneRms * 0.03);
}

TEST_F(AudioSourceTest, VolumeScalesTheLevel) {
    AudioSource& s = source(wave::tone(441, 1.0));
    s.setLoop(true);
    s.play();
    for (float volume : {1.0f, 0.5f, 0.25f, 0.0f}) {
        s.setVolume(volume);
        render(0.02);
        // The tolerance is a share of the full level, not of the scaled one, which would shrink to
        // zero at volume 0.
        EXPECT_NEAR(wave::rms(render(0.1)), kToneRms * volume, kToneRms * 0.02) << "volume " << volume;
    }
    // Volume is clamped to 1, so an excessive value cannot amplify the clip.
    s.setVolume(3.0f);
    EXPECT_EQ(s.volume(), 1.0f);
}

TEST_F(AudioSourceTest, PitchScalesTheFrequency) {
    struct Case {
        float pitch;
        int crossingsPerSecond;
    };
    for (Case c : {Case{1.0f, 441}, Case{2.0f, 882}, Case{0.5f, 220}}) {
        AudioSource& s = source(wave::tone(441, 2.0));
        s.setPitch(c.pitch);
        s.play();
        // Half a second is rendered and the count doubled to get crossings per second. At pitch 2
        // the two-second clip still lasts one second, so the window never reaches its end.
        const int crossings = wave::upwardCrossings(render(0.5)) * 2;
        EXPECT_NEAR(crossings, c.crossingsPerSecond, c.crossingsPerSecond * 0.02) << "pitch " << c.pitch;
        // Keeps this tone from sounding into the next case's count.
        s.stop();
    }
}

TEST_F(AudioSourceTest, NonLoopingClipEndsAndLoopingClipRepeats) {
    for (bool loop : {false, true}) {
        AudioSource& s = source(wave::tone(441, 0.2));
        s.setLoop(loop);
        s.play();
        // Runs past the end of the 0.2 s clip. The tail measured next covers 0.3 to 0.4 s, which
        // is silence without the loop and the second pass with it.
        render(0.3);
        EXPECT_EQ(s.isPlaying(), loop) << "loop " << loop;
        const double tail = wave::rms(render(0.1));
        if (loop)
            EXPECT_NEAR(tail, kToneRms, kToneRms * 0.03);
        else
            EXPECT_LT(tail, 1e-6);
        s.stop();
    }
}

TEST_F(AudioSourceTest, StopSilencesClipAndOneShots) {
    AudioSource& s = source(wave::tone(441, 1.0));
    s.play();
    s.playOneShot(wave::tone(1000, 1.0));
    render(0.1);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    render(0.02);
    EXPECT_LT(wave::rms(render(0.1)), 1e-6);
    EXPECT_EQ(s.time(), 0.0f);
}

TEST_F(AudioSourceTest, PlayRestartsFromTheBeginning) {
    AudioSource& s = source(wave::tone(441, 1.0));
    s.play();
    render(0.4);
    // Calling play() on a playing source rewinds it, so the position falls from 0.4 s to nearly
    // zero.
    s.play();
    EXPECT_LT(s.time(), 0.01);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePositionUntilUnPause) {
    AudioSource& s = source(wave::tone(441, 1.0));
    s.play();
    render(0.3);
    s.pause();
    EXPECT_FALSE(s.isPlaying());
    // Lets the pause settle in the mixer before the position is read; from then on it must not
    // move by even one sample, hence the exact comparison below.
    render(0.02);
    const float held = s.time();
    EXPECT_LT(wave::rms(render(0.2)), 1e-6);
    EXPECT_EQ(s.time(), held);
    s.unPause();
    EXPECT_TRUE(s.isPlaying());
    render(0.2);
    EXPECT_NEAR(s.time(), held + 0.2, 0.01);
    s.unPause(); // already playing: no restart
    EXPECT_NEAR(s.time(), held + 0.2, 0.01);
}

TEST_F(AudioSourceTest, SetTimeChoosesWherePlaybackIs) {
    AudioSource& s = source(wave::tone(441, 1.0));
    // With nothing playing, the position is remembered for the next play(), which starts there
    // rather than at zero.
    s.setTime(0.5f);
    EXPECT_EQ(s.time(), 0.5f);
    s.play();
    EXPECT_NEAR(s.time(), 0.5, 0.001);
    render(0.1);
    EXPECT_NEAR(s.time(), 0.6, 0.01);
    s.setTime(0.1f);
    EXPECT_NEAR(s.time(), 0.1, 0.001);
}

TEST_F(AudioSourceTest, OneShotsMixOnTopAndFollowTheSource) {
    AudioSource& s = source(wave::tone(441, 1.0, 0.3f));
    s.setLoop(true);
    s.play();
    render(0.02);
    const double main = wave::rms(render(0.1));
    s.playOneShot(wave::tone(1000, 0.2, 0.3f));
    const double both = wave::rms(render(0.1));
    // Tones of different pitch add in power.
    EXPECT_NEAR(both * both, 2 * main * main, main * main * 0.1);
    // Half of the 0.2 s one-shot was used up by the measurement above, so this goes past its end
    // while the clip loops on.
    render(0.2);
    EXPECT_NEAR(wave::rms(render(0.1)), main, main * 0.03) << "the one-shot ended, the clip goes on";

    s.setVolume(0.5f);
    s.playOneShot(wave::tone(1000, 0.5, 0.3f), 0.5f);
    s.setMute(true);
    render(0.02);
    EXPECT_LT(wave::rms(render(0.1)), 1e-4) << "mute covers one-shots";
    s.setMute(false);
    render(0.02);
    const double scaled = wave::rms(render(0.1));
    // The clip at volume 0.5 has 0.25 of its former power. The one-shot is scaled by source volume
    // and its own scale, 0.5 * 0.5 = 0.25, which is 0.0625 in power. Together they make 0.3125 of
    // the baseline.
    EXPECT_NEAR(scaled * scaled, main * main * (0.25 + 0.0625), main * main * 0.03);
}

TEST_F(AudioSourceTest, OneShotAloneCountsAsPlayingUntilItEnds) {
    AudioSource& s = source(nullptr);
    s.playOneShot(wave::tone(1000, 0.1));
    EXPECT_TRUE(s.isPlaying());
    EXPECT_GT(wave::rms(render(0.05)), 0.3);
    render(0.1);
    EXPECT_FALSE(s.isPlaying());
    s.playOneShot(nullptr);
    s.play(); // no clip: nothing to play
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, ManyOneShotsGiveTheirVoicesBack) {
    AudioSource& s = source(nullptr);
    auto tick = wave::tone(1000, 0.01);
    // Far more shots than the device has voices: finished ones must be reclaimed.
    for (int i = 0; i < 1000; ++i) {
        s.playOneShot(tick);
        // Each round renders twice the length of the 0.01 s tick and then runs a scene frame, so
        // every shot has ended before the next begins. If voices leaked, the last shot would find
        // none and not count as playing.
        render(0.02);
        scene->frame(0.02);
    }
    s.playOneShot(tick);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, NewClipStopsTheOldOne) {
    AudioSource& s = source(wave::tone(441, 1.0));
    s.play();
    render(0.1);
    s.setClip(wave::tone(882, 1.0));
    EXPECT_FALSE(s.isPlaying());
    s.play();
    // 882 Hz for half a second gives 441 crossings; the old clip would give about 220.
    EXPECT_NEAR(wave::upwardCrossings(render(0.5)), 441, 10);
}

TEST_F(AudioSourceTest, SourceStopsWhenItStopsBeingLive) {
    enum class Way { Disable, Deactivate, Destroy };
    for (Way way : {Way::Disable, Way::Deactivate, Way::Destroy}) {
        AudioSource& s = source(wave::tone(441, 1.0));
        s.setLoop(true);
        s.play();
        s.playOneShot(wave::tone(1000, 1.0));
        render(0.05);
        GameObject& object = s.gameObject();
        // The handle can be tested after the object is destroyed, where the plain reference s
        // could not be used.
        Ref<AudioSource> handle(&s);
        // No scene frame runs between any of these changes and the measurement, so the silence has
        // to come from the change itself and not from a later update.
        if (way == Way::Disable) s.setEnabled(false);
        if (way == Way::Deactivate) object.setActive(false);
        if (way == Way::Destroy) destroy(object);
        render(0.02);
        EXPECT_LT(wave::rms(render(0.1)), 1e-6) << "way " << int(way);
        if (handle) {
            EXPECT_FALSE(handle->isPlaying());
        }
        scene->frame(0.02);
        if (way != Way::Destroy) destroy(object);
    }
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenTheSourceComesAlive) {
    for (bool playOnAwake : {true, false}) {
        GameObject& object = scene->createObject("asleep");
        // The object is inactive before the component is added, so clip and flag are both set by
        // the time the source comes alive. On an active object it would be live before it had
        // either.
        object.setActive(false);
        auto& s = object.addComponent<AudioSource>();
        s.setClip(wave::tone(441, 1.0));
        s.setPlayOnAwake(playOnAwake);
        object.setActive(true);
        EXPECT_EQ(s.isPlaying(), playOnAwake);
        destroy(object);
    }
}

TEST_F(AudioSourceTest, ListenerVolumeAndPauseCoverEverySource) {
    AudioSource& a = source(wave::tone(441, 2.0, 0.3f), "a");
    a.play();
    render(0.02);
    const double full = wave::rms(render(0.1));

    AudioListener::setVolume(0.5f);
    EXPECT_EQ(AudioListener::volume(), 0.5f);
    render(0.02);
    EXPECT_NEAR(wave::rms(render(0.1)), full * 0.5, full * 0.02);
    AudioListener::setVolume(1.0f);

    AudioListener::setPause(true);
    EXPECT_TRUE(AudioListener::pause());
    AudioSource& b = source(wave::tone(1000, 2.0, 0.3f), "b");
    b.play(); // waits for the resume
    const float heldA = a.time();
    EXPECT_LT(wave::rms(render(0.2)), 1e-6);
    // The listener's pause does not show in isPlaying(): the source still counts as playing
    // although it is silent and its position stands still.
    EXPECT_TRUE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying());
    EXPECT_EQ(a.time(), heldA);
    a.pause(); // paused by hand during the global pause: stays paused after it
    AudioListener::setPause(false);
    EXPECT_FALSE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying());
    render(0.02);
    // Both tones have amplitude 0.3, so b alone matches the level measured for a. If a had resumed
    // as well, the power would double and the RMS would be about 1.41 times as high.
    EXPECT_NEAR(wave::rms(render(0.1)), full, full * 0.03) << "only b sounds";
    EXPECT_EQ(a.time(), heldA);
}

TEST_F(AudioSourceTest, CopyTakesSettingsButNotTheSound) {
    AudioSource& s = source(wave::tone(441, 1.0));
    s.setVolume(0.25f);
    s.setPitch(1.5f);
    s.setLoop(true);
    s.setMute(true);
    s.play();
    // Copied while the original is playing, to show that settings carry over but playback does
    // not. Stopping the original and playing the copy then shows that the two do not share a
    // voice.
    GameObject& copy = scene->instantiate(s.gameObject());
    auto* c = copy.getComponent<AudioSource>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->clip(), s.clip());
    EXPECT_EQ(c->volume(), 0.25f);
    EXPECT_EQ(c->pitch(), 1.5f);
    EXPECT_TRUE(c->loop());
    EXPECT_TRUE(c->mute());
    EXPECT_FALSE(c->isPlaying());
    s.stop();
    c->play();
    EXPECT_TRUE(c->isPlaying());
    EXPECT_FALSE(s.isPlaying());
}

} // namespace

/*
 * Exercises the speaker, loopback and clock devices both through AudioSource and through raw voice
 * ids. Opening a device replaces the current one, so several tests check that sources and their
 * settings survive the loss of their voices. The central comparison plays the same script on the
 * loopback mixer and on the clock, then demands equal playing flags on each frame and positions
 * within a millisecond. Device, listener and log hook are shared by the whole process, so the
 * fixture closes the device and removes its hook after each test.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <functional>
#include <string>
#include <vector>

#include "Signal.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenAlLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

constexpr const char* kOpenAl = "libopenal.so.1";

// RTLD_NOLOAD yields a handle only when the library is already in the process, so asking never
// loads it. A successful dlopen still raises the reference count, and without the dlclose the
// probe itself would keep the library resident.
bool isLoaded(const char* soname) {
    void* handle = dlopen(soname, RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

// Taken before any test runs: linking OpenAL into the program again would make every headless
// run load it and its sound back end.
const bool s_openAlAtStart = isLoaded(kOpenAl);

// The clock half has to come first, because the loopback device opened afterwards loads the
// library. When another test in the same process has already opened a mixer, the clock half proves
// nothing and is skipped.
TEST(OpenAlLibrary, OpenedByTheFirstMixingDeviceAndNeverByTheClock) {
    EXPECT_FALSE(s_openAlAtStart);
    // Run on its own (as ctest runs every test), nothing has opened a mixer yet.
    if (!OpenAlLibrary::loaded()) {
        // A voice is created, played and advanced, so a load triggered by any of these steps, not
        // just by opening the clock, fails the two checks below.
        AudioDevice& clock = AudioDevice::openClock();
        const VoiceId voice = clock.createVoice();
        clock.playVoice(voice);
        clock.advance(0.5);
        EXPECT_FALSE(isLoaded(kOpenAl));
        EXPECT_FALSE(OpenAlLibrary::loaded());
    }
    EXPECT_EQ(AudioDevice::openLoopback().kind(), AudioDevice::Kind::Loopback);
    EXPECT_TRUE(isLoaded(kOpenAl));
    EXPECT_TRUE(OpenAlLibrary::loaded());
    EXPECT_TRUE(OpenAlLibrary::loadError().empty());
    AudioDevice::close();
}

// Collects platform notices and keeps stderr clean while a test opens devices.
class AudioDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::reset();
        Log::setQuiet(true);
        // The hook captures this, so it must be removed before the fixture is destroyed; TearDown
        // does that.
        Log::setHook([this](std::string_view text, std::string_view, LogType type) {
            // The text arrives as a view, and emplace_back copies it into a string that outlives
            // the call.
            if (type == LogType::Warning) warnings.emplace_back(text);
        });
    }
    void TearDown() override {
        // The device is closed while the hook is still set, so a warning logged during closing
        // lands in the vector and not on stderr.
        AudioDevice::close();
        Log::setHook(nullptr);
        Log::setQuiet(false);
    }
    std::vector<std::string> warnings;
};

// A name that matches no device yields a usable device of kind None, not an exception. The calls
// that follow must all be harmless on it and add no further warning.
TEST_F(AudioDeviceTest, WithoutAnyDeviceEverythingIsAQuietNoOp) {
    AudioDevice& device = AudioDevice::openOutput("no such audio device");
    EXPECT_EQ(device.kind(), AudioDevice::Kind::None);
    EXPECT_TRUE(device.isSilent());
    // Comparing the whole vector fixes both the wording and the count.
    EXPECT_EQ(warnings, std::vector<std::string>{"no audio device, sound is silent"});

    Scene scene;
    scene.start();
    auto& s = scene.createObject("s").addComponent<AudioSource>();
    s.setClip(wave::tone(441, 0.5));
    s.setLoop(true);
    s.setVolume(0.5f);
    s.setPitch(2.0f);
    s.setMute(true);
    s.play();
    s.playOneShot(wave::tone(1000, 0.1), 0.5f);
    s.setTime(0.2f);
    s.pause();
    s.unPause();
    EXPECT_FALSE(s.isPlaying());
    AudioListener::setVolume(0.5f);
    AudioListener::setPause(true);
    AudioListener::setPause(false);
    // A silent device returns no samples at all, rather than 100 samples of zeros.
    EXPECT_TRUE(device.render(100).empty());
    device.advance(0.1);
    scene.frame(0.02);
    s.stop();
    destroy(s.gameObject());
    scene.frame(0.02);
    EXPECT_EQ(warnings.size(), 1u) << "the notice is written once, when the device is opened";
    EXPECT_EQ(&AudioDevice::current(), &device) << "a failed device is not retried on every call";
}

TEST_F(AudioDeviceTest, DefaultOutputOpensWithoutNoiseOnStderr) {
    ::testing::internal::CaptureStderr();
    // Capture is already running here and ends only after close(), so messages from opening,
    // playing and shutting down are all caught. It works on the file descriptor, which includes
    // what C libraries print.
    const bool silent = AudioDevice::openOutput().isSilent();
    {
        // The inner scope destroys the scene and its source before the device is closed.
        Scene scene;
        scene.start();
        auto& s = scene.createObject("s").addComponent<AudioSource>();
        s.setClip(wave::tone(441, 0.05));
        s.play();
    }
    AudioDevice::close();
    const std::string stderrText = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(stderrText, "") << "the sound library and its back ends stay quiet";
    // A machine with a sound card says nothing; one without says so exactly once.
    EXPECT_EQ(warnings.size(), silent ? 1u : 0u);
}

// The source keeps playing state from a device that is then replaced, and later from one that is
// closed. Each time it must report itself as stopped and accept further calls, and play() must get
// it a voice on the new device.
TEST_F(AudioDeviceTest, SourcesOutliveTheDeviceTheyPlayedOn) {
    Scene scene;
    scene.start();
    auto& s = scene.createObject("s").addComponent<AudioSource>();
    s.setPlayOnAwake(false);
    s.setClip(wave::tone(441, 1.0));
    AudioDevice::openLoopback();
    s.play();
    EXPECT_TRUE(s.isPlaying());

    AudioDevice& second = AudioDevice::openLoopback();
    EXPECT_FALSE(s.isPlaying()) << "the old device's voice is gone";
    s.setVolume(0.5f); // touches a voice of the closed device: ignored
    s.pause();
    s.play();
    EXPECT_TRUE(s.isPlaying());
    // The default tone has an RMS of 0.35355, so volume 0.5 gives about 0.177. This also shows
    // that the volume set while the source had no live voice was kept and applied by the next
    // play().
    EXPECT_NEAR(wave::rms(second.render(4410)), 0.5 * 0.35355, 0.01);
    AudioDevice::close();
    EXPECT_FALSE(s.isPlaying());
    s.stop();
}

TEST_F(AudioDeviceTest, AdvanceKeepsTheFractionsOfASample) {
    AudioDevice& device = AudioDevice::openLoopback(44100);
    Scene scene;
    scene.start();
    auto& s = scene.createObject("s").addComponent<AudioSource>();
    s.setPlayOnAwake(false);
    s.setClip(wave::tone(441, 2.0));
    s.play();
    // A 1/64 s step is 689.0625 samples: the fractions must add up, not be dropped.
    for (int i = 0; i < 64; ++i)
        device.advance(1.0 / 64);
    // 64 steps of 689.0625 samples make exactly 44100. Dropping the fraction each time would give
    // 64 * 689 = 44096, four samples short, which the tolerance of 1.5 samples rejects.
    EXPECT_NEAR(s.time(), 1.0, 1.5 / 44100);
}

// What a source reports frame by frame on a device advanced by 1/60 s frames.
struct Trace {
    // True while either source sounds, so one-shots fired on the second source count too.
    std::vector<bool> playing;
    // Position of the main source alone; one-shots do not show here.
    std::vector<float> time;
};

using Script = std::function<void(int frame, AudioSource& main, AudioSource& shots)>;

// Plays a script for 60 frames, one second, in a scene of its own, so nothing carries over between
// devices. The script runs before the device advances, so what it does on frame f already shows in
// entry f. Only the device is stepped; the scene gets no frames.
Trace traceOn(AudioDevice& device, const Script& script) {
    Scene scene;
    scene.start();
    auto& main = scene.createObject("main").addComponent<AudioSource>();
    auto& shots = scene.createObject("shots").addComponent<AudioSource>();
    main.setPlayOnAwake(false);
    shots.setPlayOnAwake(false);
    Trace t;
    for (int frame = 0; frame < 60; ++frame) {
        script(frame, main, shots);
        device.advance(1.0 / 60);
        t.playing.push_back(main.isPlaying() || shots.isPlaying());
        t.time.push_back(main.time());
    }
    return t;
}

// The clock device stands in for the mixer in headless runs: every sound must start, hold and
// end on the same frame as it would on the loopback mixer.
TEST_F(AudioDeviceTest, ClockVoicesKeepTheMixersTime) {
    // 0.26 s is 15.6 frames and 0.52 s is 31.2, so both end well inside a frame and a sample of
    // rounding cannot move the end to another frame. At pitch 2 the longer clip also takes 15.6
    // frames.
    const AudioClipPtr short26 = wave::tone(441, 0.26);
    const AudioClipPtr long52 = wave::tone(441, 0.52);
    const AudioClipPtr loop30 = wave::tone(441, 0.3);
    struct Case {
        const char* name;
        Script script;
    };
    const Case cases[] = {
        {"a clip plays to its end",
         [&](int f, AudioSource& m, AudioSource&) {
             if (f == 0) {
                 m.setClip(short26);
                 m.play();
             }
         }},
        {"pitch 2 ends twice as soon",
         [&](int f, AudioSource& m, AudioSource&) {
             if (f == 0) {
                 m.setClip(long52);
                 m.setPitch(2.0f);
                 m.play();
             }
         }},
        {"pitch changed while playing",
         [&](int f, AudioSource& m, AudioSource&) {
             if (f == 0) {
                 m.setClip(long52);
                 m.play();
             }
             // Six frames use up 0.1 s; the remaining 0.42 s takes 0.84 s at half speed. The end
             // falls at 0.94 s, still inside the one-second trace.
             if (f == 6) m.setPitch(0.5f);
         }},
        {"a loop wraps around",
         [&](int f, AudioSource& m, AudioSource&) {
             if (f == 0) {
                 m.setClip(loop30);
                 m.setLoop(true);
                 m.play();
             }
         }},
        {"the listener's pause holds every voice",
         [&](int f, AudioSource& m, AudioSource& s) {
             if (f == 0) {
                 m.setClip(short26);
                 m.play();
             }
             if (f == 3) s.playOneShot(short26, 0.5f);
             // The main clip is held after 5 frames and the shot after 2. Once resumed at frame 20
             // they need 10.6 and 13.6 more, so they end in frames 30 and 33.
             if (f == 5) AudioListener::setPause(true);
             if (f == 20) AudioListener::setPause(false);
         }},
        {"a paused source carries on from where it was",
         [&](int f, AudioSource& m, AudioSource&) {
             if (f == 0) {
                 m.setClip(short26);
                 m.play();
             }
             if (f == 4) m.pause();
             if (f == 30) m.unPause();
         }},
        {"a start time, a stop and a restart",
         [&](int f, AudioSource& m, AudioSource&) {
             if (f == 0) {
                 m.setClip(long52);
                 m.setTime(0.2f);
                 m.play();
             }
             if (f == 10) m.stop();
             if (f == 12) m.play();
             // A jump while playing: 0.12 s is left from here, 7.2 frames, so the restart at frame
             // 20 comes just before the clip would end.
             if (f == 14) m.setTime(0.4f);
             if (f == 20) m.play();
         }},
        {"one-shots overlap and end on their own",
         [&](int f, AudioSource&, AudioSource& s) {
             // The first two shots overlap from frame 7 and are over by frame 23. The third starts
             // from silence at frame 40, so the trace covers a gap as well.
             if (f == 0 || f == 7 || f == 40) s.playOneShot(short26, 0.3f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The runs follow one another because opening the clock replaces the loopback device.
        // Traces hold plain values, so they can be compared after their devices are gone.
        const Trace mixed = traceOn(AudioDevice::openLoopback(44100), c.script);
        const Trace clocked = traceOn(AudioDevice::openClock(), c.script);
        ASSERT_EQ(AudioDevice::current().kind(), AudioDevice::Kind::Clock);
        EXPECT_EQ(clocked.playing, mixed.playing);
        for (std::size_t i = 0; i < mixed.time.size(); ++i)
            EXPECT_NEAR(clocked.time[i], mixed.time[i], 0.001) << "frame " << i;
    }
    AudioListener::setPause(false);
}

TEST_F(AudioDeviceTest, ClockDeviceRunsOutOfVoicesWhereTheMixerDoesAndForgetsGoneClips) {
    // Takes voices until createVoice() returns 0, which means none is left. The cap of 1000 ends
    // the loop on a device without a limit. The voices are not given back, so the device is used
    // up afterwards.
    auto countVoices = [](AudioDevice& device) {
        int n = 0;
        while (n < 1000 && device.createVoice() != 0)
            ++n;
        return n;
    };
    const int mixerVoices = countVoices(AudioDevice::openLoopback(44100));
    AudioDevice& clock = AudioDevice::openClock();
    EXPECT_TRUE(clock.isSilent());
    EXPECT_TRUE(clock.render(100).empty());
    EXPECT_EQ(countVoices(clock), mixerVoices);

    // Opened again because the count above left the previous clock without a free voice.
    AudioDevice& fresh = AudioDevice::openClock();
    const VoiceId voice = fresh.createVoice();
    {
        AudioClipPtr clip = wave::tone(441, 1.0);
        // The voice gets a raw pointer, while the AudioClipPtr in this scope keeps the clip alive.
        // Looping rules out a natural end, so the Stopped state after the scope can only come from
        // the clip's destruction.
        fresh.setVoiceClip(voice, clip.get());
        fresh.setVoiceLooping(voice, true);
        fresh.playVoice(voice);
        fresh.advance(0.25);
        EXPECT_EQ(fresh.voiceState(voice), VoiceState::Playing);
        EXPECT_NEAR(fresh.voiceTime(voice), 0.25, 1e-6);
    }
    EXPECT_EQ(fresh.voiceState(voice), VoiceState::Stopped) << "the clip went away under the voice";
    fresh.playVoice(voice);
    EXPECT_EQ(fresh.voiceState(voice), VoiceState::Stopped) << "nothing is left to play";
    fresh.destroyVoice(voice);
    EXPECT_FALSE(fresh.ownsVoice(voice));
}

TEST_F(AudioDeviceTest, ClockVoicesKeepTheirOwnStateWhileOthersComeAndGo) {
    AudioDevice& clock = AudioDevice::openClock();
    AudioClipPtr clip = wave::tone(441, 2.0);
    std::vector<VoiceId> voices;
    for (int i = 0; i < 4; ++i) {
        const VoiceId v = clock.createVoice();
        clock.setVoiceClip(v, clip.get());
        clock.playVoice(v);
        clock.advance(0.1); // voice i has played 0.1 s for each voice started after it
        voices.push_back(v);
    }
    // Removing the first and third of four leaves survivors next to both gaps. If ids were mixed
    // up with positions, voice 1 would report a neighbour's time instead of its own 0.3 s.
    clock.destroyVoice(voices[0]);
    clock.destroyVoice(voices[2]);
    EXPECT_FALSE(clock.ownsVoice(voices[0]));
    EXPECT_FALSE(clock.ownsVoice(voices[2]));
    EXPECT_EQ(clock.voiceState(voices[2]), VoiceState::Stopped) << "a destroyed voice reads as stopped";
    EXPECT_NEAR(clock.voiceTime(voices[1]), 0.3, 1e-6);
    EXPECT_NEAR(clock.voiceTime(voices[3]), 0.1, 1e-6);

    const VoiceId fresh = clock.createVoice();
    // A new voice must not get a destroyed voice's id, or a holder of the stale id would control
    // somebody else's sound.
    EXPECT_NE(fresh, voices[0]);
    EXPECT_NE(fresh, voices[2]);
    EXPECT_EQ(clock.voiceState(fresh), VoiceState::Stopped) << "a new voice starts empty";
    clock.pauseVoice(voices[1]);
    clock.advance(0.5);
    EXPECT_NEAR(clock.voiceTime(voices[1]), 0.3, 1e-6);
    EXPECT_NEAR(clock.voiceTime(voices[3]), 0.6, 1e-6);
    EXPECT_EQ(clock.voiceState(voices[3]), VoiceState::Playing);
}

} // namespace

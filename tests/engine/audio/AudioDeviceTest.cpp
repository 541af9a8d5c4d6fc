#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Signal.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// Collects platform notices and keeps stderr clean while a test opens devices.
class AudioDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::reset();
        Log::setQuiet(true);
        Log::setHook([this](std::string_view text, std::string_view, LogType type) {
            if (type == LogType::Warning) warnings.emplace_back(text);
        });
    }
    void TearDown() override {
        AudioDevice::close();
        Log::setHook(nullptr);
        Log::setQuiet(false);
    }
    std::vector<std::string> warnings;
};

TEST_F(AudioDeviceTest, WithoutAnyDeviceEverythingIsAQuietNoOp) {
    AudioDevice& device = AudioDevice::openOutput("no such audio device");
    EXPECT_EQ(device.kind(), AudioDevice::Kind::None);
    EXPECT_TRUE(device.isSilent());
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
    const bool silent = AudioDevice::openOutput().isSilent();
    {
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
    EXPECT_NEAR(s.time(), 1.0, 1.5 / 44100);
}

} // namespace

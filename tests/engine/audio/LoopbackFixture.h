/*
 * Gives audio tests a fresh clock, an open loopback device and a running scene, so that a test can
 * add sources and then pull the mixed samples out itself.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "Signal.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

// A started scene whose sources mix into a loopback device the test reads back.
class LoopbackTest : public ::testing::Test {
  protected:
    static constexpr int kRate = 44100;

    void SetUp() override {
        engine::Time::reset();
        device = &engine::AudioDevice::openLoopback(kRate);
        ASSERT_EQ(device->kind(), engine::AudioDevice::Kind::Loopback);
        scene = std::make_unique<engine::Scene>();
        scene->start();
    }
    // The scene goes first, so that its sources are destroyed while the device is still open.
    void TearDown() override {
        scene.reset();
        engine::AudioDevice::close();
    }

    engine::AudioSource& source(engine::AudioClipPtr clip, const char* name = "source") {
        auto& s = scene->createObject(name).addComponent<engine::AudioSource>();
        s.setPlayOnAwake(false);
        s.setClip(std::move(clip));
        return s;
    }
    // The sample count is cut to a whole number: 0.5 s asks for 22050.
    std::vector<float> render(double seconds) { return device->render(int(seconds * kRate)); }

    engine::AudioDevice* device = nullptr;
    std::unique_ptr<engine::Scene> scene;
};

#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenService.h"
#include "engine/tween/Tweens.h"

// A scene with the tween service, a clean clock and tween list, and a few animatable values.
class TweenFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::reset();
        engine::Time::setTimeScale(1.0f);
        engine::TweenManager::reset();
        scene.serviceOrAdd<engine::TweenService>();
    }
    void TearDown() override {
        engine::TweenManager::reset();
        engine::Time::setTimeScale(1.0f);
    }

    // Frames of a quarter second: exact in binary, so times compare exactly.
    void frames(int n, double dt = 0.25) {
        for (int i = 0; i < n; ++i)
            scene.frame(dt);
    }

    // A linear tween of one of the fixture's floats.
    engine::Tween tweenOf(float& value, float end, float duration) {
        return engine::tween::to([&value] { return value; }, [&value](const float& v) { value = v; }, end,
                                 duration)
            .setEase(engine::Ease::Linear);
    }

    void note(const std::string& what) { log.push_back(what + "@" + std::to_string(engine::Time::time())); }

    engine::Scene scene;
    float x = 0;
    float y = 0;
    float z = 0;
    std::vector<std::string> log;
};

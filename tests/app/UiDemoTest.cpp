#include <gtest/gtest.h>

#include "app/demo/UiDemo.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"

namespace {

TEST(UiDemoTest, EveryClickIsHeardAndCounted) {
    engine::Time::reset();
    engine::Input::reset();
    engine::TweenManager::reset();
    engine::Screen::setSize(540, 960);
    engine::AudioDevice::openLoopback();
    {
        engine::Scene scene;
        glidepath::buildUiDemo(scene);
        scene.frame(1.0 / 60.0);
        auto* sound = scene.findObjectOfType<engine::AudioSource>();
        ASSERT_NE(sound, nullptr);
        EXPECT_FALSE(sound->isPlaying());

        // "Click me" sits left of centre, a fifth of the way up from the bottom.
        engine::Input::pointerDown({150, 750});
        scene.frame(1.0 / 60.0);
        engine::Input::pointerUp({150, 750});
        scene.frame(1.0 / 60.0);
        EXPECT_TRUE(sound->isPlaying());
        bool counted = false;
        for (engine::Text* t : scene.findObjectsOfType<engine::Text>()) counted |= t->text() == "Clicked 1 time";
        EXPECT_TRUE(counted);
    }
    engine::AudioDevice::close();
}

} // namespace

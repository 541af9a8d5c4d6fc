#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/Managers.h"
#include "core/config/GameConfig.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "ui/haptics/HapticManager.h"

namespace buttontest {

using Journal = std::vector<std::string>;

// A started scene with the registry and the real haptics player, a 540x960 window and an overlay
// canvas of 1080x1920 units; buttons are 300x200 units at the canvas centre. Press feedback and
// button haptics are switched on in the configuration (they ship off).
class ButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::reset();
        engine::Input::reset();
        engine::TweenManager::reset();
        engine::PlayerPrefs::openInMemory();
        engine::Screen::setSize(540, 960);
        config.Menus.ExtendedButtonCanDoScaleAnim = true;
        config.Menus.ExtendedButtonCanDoHaptics = true;
        scene.serviceOrAdd<engine::TweenService>();
        engine::GameObject& root = scene.createObject("Managers");
        auto& registry = root.addComponent<glidepath::Managers>();
        haptics = &scene.createObject("HapticManager", &root).addComponent<QuarrixSDKSlim::HapticManager>();
        registry.Reset();
        engine::GameObject& canvasObject = scene.createObject("Canvas");
        canvas = &canvasObject.addComponent<engine::Canvas>();
        canvasObject.addComponent<engine::CanvasScaler>();
        canvas->updateLayout();
        scene.start();
        engine::EventSystem::of(scene);
    }
    void TearDown() override {
        engine::TweenManager::reset();
        engine::Log::setEnabled(true);
    }

    // A button object with its image at the canvas centre; the caller adds the button component.
    engine::GameObject& buttonObject(const std::string& i_Name) {
        engine::GameObject& go = scene.createObject(i_Name, &canvas->gameObject());
        engine::RectTransform::of(go).setSizeDelta(engine::Vec2(300.0f, 200.0f));
        go.addComponent<engine::UiImage>();
        return go;
    }
    static engine::Vec2 centre() { return engine::Vec2(270.0f, 480.0f); }
    static void press() { engine::Input::pointerDown(centre()); }
    static void release() { engine::Input::pointerUp(centre()); }
    static void tap() {
        press();
        release();
    }
    void frames(float i_Seconds) {
        for (float t = 0.0f; t < i_Seconds - 1e-4f; t += 0.02f)
            scene.frame(0.02);
    }
    std::vector<QuarrixSDKSlim::HapticTypes> playedHaptics() {
        std::vector<QuarrixSDKSlim::HapticTypes> types;
        for (const auto& played : haptics->PlayedHaptics())
            types.push_back(played.Type);
        haptics->ClearPlayedHaptics();
        return types;
    }
    Journal take() { return std::exchange(journal, {}); }

    glidepath::GameConfig config;
    Journal journal; // outlives the scene
    engine::Scene scene;
    engine::Canvas* canvas = nullptr;
    QuarrixSDKSlim::HapticManager* haptics = nullptr;
};

} // namespace buttontest

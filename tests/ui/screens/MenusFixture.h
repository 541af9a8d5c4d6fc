#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/config/GameConfig.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "storage/StorageManager.h"
#include "ui/menus/MenuManager.h"
#include "ui/prefabs/MenuPrefabs.h"
#include "ui/sound/SoundManager.h"

namespace glidepath::testing {

// The menus as the game builds them, with storage and a sound manager with its three players,
// in a scene of their own. Taps go through the UI event system at the widget's window position.
class MenusFixture : public ::testing::Test {
  protected:
    static constexpr double k_Frame = 1.0 / 60.0;
    static constexpr double k_Fade = 0.3; // longer than either fade

    void SetUp() override {
        engine::Time::reset();
        engine::TweenManager::reset();
        engine::Input::reset();
        engine::PlayerPrefs::openInMemory();
        engine::Application::setUrlRecorder(
            [this](const std::string& i_Url) { m_OpenedUrls.push_back(i_Url); });
    }
    void TearDown() override {
        engine::SceneManager::shutdown();
        engine::TweenManager::reset();
        engine::Application::setUrlRecorder(nullptr);
    }

    void launch() {
        engine::SceneManager::registerScene("Menus", [this](engine::Scene& s) {
            RegisterMenuExecutionOrder();
            s.serviceOrAdd<engine::TweenService>();
            engine::GameObject& managers = s.createObject("Managers");
            s.createObject("StorageManager", &managers).addComponent<StorageManager>();
            engine::GameObject& sound = s.createObject("SoundManager", &managers);
            SoundManager& manager = sound.addComponent<SoundManager>();
            manager.MusicSource = &s.createObject("Music", &sound).addComponent<engine::AudioSource>();
            manager.SFXGameAudioSource =
                &s.createObject("SFX Game", &sound).addComponent<engine::AudioSource>();
            manager.SFXUIAudioSource = &s.createObject("SFX UI", &sound).addComponent<engine::AudioSource>();
            buildMenus(s, &managers);
        });
        engine::SceneManager::loadScene("Menus");
        step(k_Frame); // the first frame opens the welcome screen
    }

    engine::Scene& scene() { return *engine::SceneManager::activeScene(); }
    MenuManager& menus() { return MenuManager::Instance(); }
    StorageManager& storage() { return StorageManager::Instance(); }
    SoundManager& sound() { return SoundManager::Instance(); }

    void step(double i_Seconds) {
        for (double t = 0; t < i_Seconds - 1e-9; t += k_Frame)
            scene().frame(k_Frame);
    }
    // The object named i_Path below the screen: "Screen_Settings/MusicToggle".
    engine::GameObject& find(const std::string& i_Screen, const std::string& i_Name) {
        engine::GameObject* screen =
            scene().findObjectOfType<engine::Canvas>()->gameObject().findDeep(i_Screen);
        EXPECT_NE(screen, nullptr) << i_Screen;
        engine::GameObject* object = screen->findDeep(i_Name);
        EXPECT_NE(object, nullptr) << i_Name;
        return *object;
    }
    static bool shown(const engine::GameObject& i_Object) { return i_Object.activeInHierarchy(); }

    // A press and release at the middle of the object's rectangle, as the window sees it.
    void tap(engine::GameObject& i_Object) {
        tapAt(engine::RectTransform::of(i_Object).windowRect().center());
    }
    void tapAt(engine::Vec2 i_Window) {
        engine::Input::pointerDown(i_Window);
        engine::Input::pointerUp(i_Window);
        step(k_Frame);
    }

    GameConfig m_Config;
    std::vector<std::string> m_OpenedUrls;
};

} // namespace glidepath::testing

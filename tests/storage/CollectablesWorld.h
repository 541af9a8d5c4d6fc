/*
 * Builds and drives the small running game that the collectable tests share. SetUp resets the
 * engine's global state and switches collectables on; a test may then adjust m_Config, call
 * launch() and move time on with frame() or wait(). launch() registers a builder that creates the
 * managers, the HUD, the collectable manager and the pools in that order, loads the scene and runs
 * one frame. The accessors read the live scene, so they are valid only between launch() and the
 * scene's shutdown.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/Managers.h"
#include "core/config/GameConfig.h"
#include "core/utils/PoolManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/runtime/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/IconLibrary.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "scene/CollectablesPrefab.h"
#include "scene/HudPrefab.h"
#include "storage/StorageManager.h"
#include "storage/collectables/CoinContainer.h"
#include "storage/collectables/CoinSender.h"
#include "storage/collectables/CollectableManager.h"
#include "storage/collectables/CollectableSender.h"
#include "storage/collectables/CollectableUI.h"
#include "storage/collectables/CollectableUpdater.h"
#include "storage/collectables/EarnObjectUI.h"
#include "ui/haptics/HapticManager.h"
#include "ui/hud/HUDManager.h"
#include "ui/prefabs/PrefabWidgets.h"

namespace glidepath::testing {

using QuarrixSDKSlim::eCollectableType;

// A headless 540x960 world with what coins need as the game builds it: the registry with storage
// and the haptics player, the pools with the icon and coin templates, the HUD with its counters
// and senders, and the collectable manager. One frame is 0.02 s.
class CollectablesWorld : public ::testing::Test {
  public:
    static constexpr double k_Dt = 0.02;

    void SetUp() override {
        // Clock, tweens, input and preferences are global and would otherwise carry over from the
        // test before. The in-memory store also keeps the tests from writing a player's saved
        // data.
        engine::Time::reset();
        engine::TweenManager::reset();
        engine::Input::reset();
        engine::PlayerPrefs::openInMemory();
        engine::Screen::setSize(540, 960);
        m_Config.HUD.IsUseCollectables = true;
        // Default settings for the one type the tests use; balances and counters are looked up by
        // it.
        m_Config.HUD.CollectableData[eCollectableType::Coin] = {};
    }
    void TearDown() override {
        // The scene goes first, so its objects are gone before the tweens and the clock they use
        // are reset.
        engine::SceneManager::shutdown();
        engine::TweenManager::reset();
        engine::Time::reset();
        // Logging is a global switch, so it is turned back on here in case a test turned it off.
        engine::Log::setEnabled(true);
    }

    // i_Extra adds objects after the HUD, before the scene starts.
    void launch(std::function<void(engine::Scene&)> i_Extra = {}) {
        // The builder captures this, so it may only run while the fixture lives. i_Extra is
        // captured by copy, so the builder does not depend on the parameter's lifetime.
        engine::SceneManager::registerScene("Coins", [this, i_Extra](engine::Scene& s) {
            s.addService<engine::TweenService>();
            engine::GameObject& root = s.createObject("Managers");
            Managers& registry = root.addComponent<Managers>();
            s.createObject("StorageManager", &root).addComponent<StorageManager>();
            s.createObject("HapticManager", &root).addComponent<QuarrixSDKSlim::HapticManager>();
            registry.Reset();
            // Must be set before the calls that need it: buildCollectableManager takes the HUD,
            // and addSender, when run from i_Extra, parents its widget to it.
            m_Hud = &buildHud(s);
            buildCollectableManager(s, *m_Hud);
            PoolManager& pools = s.createObject("PoolManager").addComponent<PoolManager>();
            addCollectablePools(s, pools);
            // Calling an empty std::function throws, and the default argument is empty.
            if (i_Extra) i_Extra(s);
        });
        engine::SceneManager::loadScene("Coins");
        // The first frame lets the components start, so tests meet a running scene.
        frame();
    }

    engine::Scene& scene() { return *engine::SceneManager::activeScene(); }
    HUDManager& hud() { return *m_Hud; }
    StorageManager& storage() { return StorageManager::Instance(); }
    int balance() { return storage().GetCollectable(eCollectableType::Coin); }
    QuarrixSDKSlim::CollectableUpdater& counter() {
        return *QuarrixSDKSlim::CollectableManager::Instance().DefaultCollectableTarget(
            eCollectableType::Coin);
    }
    QuarrixSDKSlim::HapticManager& haptics() {
        return *scene().findObjectOfType<QuarrixSDKSlim::HapticManager>();
    }
    int activeIcons() {
        // Looked up with find, because operator[] would add an empty entry to the manager's table;
        // a type with no entry counts as 0.
        auto& active = PoolManager::Instance().ActiveObjects;
        auto it = active.find(QuarrixSDKSlim::ePoolType::CollectableUI);
        return it == active.end() ? 0 : int(it->second.List.size());
    }

    void frame(int i_Count = 1) {
        for (int i = 0; i < i_Count; ++i) {
            scene().frame(k_Dt);
            // Input is closed after every step, so frame(3) counts as three input frames as well
            // as three scene frames.
            engine::Input::endFrame();
        }
    }
    // Rounds up to whole frames: 0.05 s is 2.5 frames and becomes 3, or 0.06 s. The small
    // subtraction keeps floating-point noise in an exact quotient, such as 17 for 0.34 s, from
    // adding an extra frame.
    void wait(double i_Seconds) { frame(int(std::ceil(i_Seconds / k_Dt - 1e-6))); }

    // A widget under the HUD canvas: a sender with its label and icon, in the middle of the screen.
    QuarrixSDKSlim::CollectableSender& addSender(engine::Scene& i_Scene) {
        // Needs m_Hud, so addSender must be called from i_Extra or after launch().
        engine::GameObject& widget = prefab::node(i_Scene, "Widget", &m_Hud->gameObject());
        prefab::place(widget, engine::Vec2(0.5f), engine::Vec2(0.0f), engine::Vec2(300.0f, 120.0f));
        engine::GameObject& icon =
            prefab::node(i_Scene, QuarrixSDKSlim::CollectableSender::k_IconChild, &widget);
        prefab::place(icon, engine::Vec2(0.5f), engine::Vec2(0.0f), engine::Vec2(80.0f));
        prefab::iconImage(icon, engine::Icon::Coin, prefab::palette::White);
        engine::GameObject& text =
            prefab::node(i_Scene, QuarrixSDKSlim::CollectableSender::k_TextChild, &widget);
        prefab::label(text, "0", 40.0f, prefab::palette::Ink, true);
        auto& sender = widget.addComponent<QuarrixSDKSlim::CollectableSender>();
        // Comes last, once the icon and text children exist under the names the sender defines for
        // them.
        sender.SetRefs();
        return sender;
    }

    // Send settings whose icons fly straight for i_Flight seconds, launched i_Delay apart.
    static QuarrixSDKSlim::SendAnimData linearSend(int i_SendAmount, float i_Delay, float i_Flight) {
        QuarrixSDKSlim::SendAnimData d;
        d.AnimMode = QuarrixSDKSlim::SendAnimData::eAnimMode::Linear;
        // Fixes the number of icons at i_SendAmount whatever the amount sent. A test that wants
        // the count to follow the cost turns this off on the returned value.
        d.LinearAnimMode.IsSpecificAmount = true;
        d.LinearAnimMode.SendAmount = i_SendAmount;
        d.LinearAnimMode.DelayBetween = i_Delay;
        // Flat at 1, so each wait is exactly i_Delay and landing times can be worked out by hand.
        d.LinearAnimMode.DelayCurve = QuarrixSDKSlim::AnimationCurve({{0.0f, 1.0f}, {1.0f, 1.0f}});
        d.LinearAnimMode.FinalAnimData.Duration = i_Flight;
        d.LinearAnimMode.FinalSizeDeltaAmount = 60.0f;
        return d;
    }

    GameConfig m_Config; // registered as the configuration while the test runs
    // Set while the scene is being built and owned by that scene; null before launch().
    HUDManager* m_Hud = nullptr;
};

} // namespace glidepath::testing

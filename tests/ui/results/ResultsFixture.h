#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "AdsFixture.h"
#include "core/GameManager.h"
#include "core/config/GameConfig.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/runtime/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scene/GameScene.h"
#include "storage/StorageManager.h"
#include "ui/menus/MenuManager.h"

namespace resultstest {

using adstest::RecordingNetwork;
using QuarrixSDKSlim::eGameState;

// The game scene in the default 540x960 window, its ads manager over a RecordingNetwork that
// has reported ready, in deterministic time. Taps go to window pixels. Stored values given to
// Launch() are in the store before the managers wake.
class ResultsTest : public ::testing::Test {
  protected:
    static constexpr double k_Frame = 1.0 / 60.0;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        m_DataDir = std::filesystem::temp_directory_path() / ("glidepath-results-" + name);
        std::filesystem::remove_all(m_DataDir);
        engine::Application::setDataDir(m_DataDir);
        engine::Time::setDeterministic(true);
        engine::Time::reset();
        engine::TweenManager::reset();
        engine::Input::reset();
        engine::PlayerPrefs::openInMemory();
        engine::PlayerPrefs::setString(QuarrixSDKSlim::FirebaseRemoteConfigBase::k_FlushDeviceConfigKey, "1");
        engine::Screen::setSize(540, 960);
        config.Load(std::filesystem::path(GLIDEPATH_ASSETS_DIR) / "config" / "game_config.json");
    }
    void TearDown() override {
        engine::SceneManager::shutdown();
        engine::TweenManager::reset();
        engine::Input::reset();
        engine::Time::setTimeScale(1.0f);
        engine::Log::setEnabled(true);
        std::filesystem::remove_all(m_DataDir);
    }

    // Builds the game at stored level i_Level and waits until the network is up and the welcome
    // screen shows. i_BeforeStart runs on the built scene before it starts.
    void Launch(int i_Level = 1, std::function<void(engine::Scene&)> i_BeforeStart = nullptr) {
        engine::PlayerPrefs::setInt("HighScoreLevel", i_Level);
        engine::SceneManager::registerScene("Game", [this, i_BeforeStart](engine::Scene& s) {
            glidepath::buildGameScene(s, std::filesystem::path(GLIDEPATH_ASSETS_DIR) / "levels");
            engine::GameObject* adsObject = s.find("AdsManager");
            network = &s.createObject("Network", adsObject).addComponent<RecordingNetwork>();
            adsObject->getComponent<glidepath::AdsManager>()->IMediationNetwork =
                engine::Ref<QuarrixSDKSlim::IMediationNetwork>(network);
            if (i_BeforeStart) i_BeforeStart(s);
        });
        engine::SceneManager::loadScene("Game");
        // The manager starts the network after its remote-settings time-out.
        ASSERT_TRUE(StepUntil([this] { return network->Count("Init") > 0; }, 10.0));
        network->FinishInit();
        Step(0.5);
        network->Take();
    }

    engine::Scene& scene() { return *engine::SceneManager::activeScene(); }
    glidepath::GameManager& game() { return glidepath::GameManager::Instance(); }
    glidepath::MenuManager& menus() { return glidepath::MenuManager::Instance(); }
    glidepath::StorageManager& storage() { return glidepath::StorageManager::Instance(); }
    eGameState state() { return game().GameState; }
    bool Open(const char* i_Screen) { return menus().IsScreenOpened(i_Screen); }

    void Frame() { scene().frame(k_Frame); }
    void Step(double i_Seconds) {
        const double end = engine::Time::realtimeAsDouble() + i_Seconds - 1e-6;
        while (engine::Time::realtimeAsDouble() < end)
            Frame();
    }
    // Until i_Done, at most i_Seconds; answers whether it came.
    bool StepUntil(const std::function<bool()>& i_Done, double i_Seconds) {
        const double end = engine::Time::realtimeAsDouble() + i_Seconds;
        while (!i_Done()) {
            if (engine::Time::realtimeAsDouble() > end) return false;
            Frame();
        }
        return true;
    }
    void TapAt(float i_X, float i_Y) {
        engine::Input::pointerDown(engine::Vec2(i_X, i_Y));
        Frame();
        engine::Input::pointerUp(engine::Vec2(i_X, i_Y));
        Frame();
    }
    // A video loaded and announced by the ads manager's availability poll.
    void LoadVideo() {
        network->RewardLoaded = true;
        Step(2.1);
    }
    void CloseRewardVideo(bool i_Earned) {
        ASSERT_TRUE(network->Reward_);
        if (i_Earned) network->Reward_->OnSuccess();
        network->Reward_->OnClosed(i_Earned);
    }

    // i_Path names objects one below the other, each anywhere below the last: "Claim Button/Coin Text".
    engine::GameObject& Find(const std::string& i_Within, const std::string& i_Path) {
        engine::GameObject* object = scene().find(i_Within);
        EXPECT_NE(object, nullptr) << i_Within;
        std::size_t start = 0;
        while (object && start <= i_Path.size()) {
            std::size_t end = i_Path.find('/', start);
            if (end == std::string::npos) end = i_Path.size();
            object = object->findDeep(i_Path.substr(start, end - start));
            start = end + 1;
        }
        EXPECT_NE(object, nullptr) << i_Path;
        return *object;
    }
    std::string TextOf(const std::string& i_Within, const std::string& i_Name) {
        return Find(i_Within, i_Name).getComponent<engine::Text>()->text();
    }
    bool Tappable(const std::string& i_Within, const std::string& i_Name) {
        const engine::Button* button = Find(i_Within, i_Name).getComponent<engine::Button>();
        return button && button->isActiveAndEnabled() && button->isInteractable();
    }
    int Coins() { return storage().CoinsAmount(); }

    glidepath::GameConfig config; // the shipped configuration
    QuarrixSDKSlim::FirebaseRemoteConfig remote;
    std::filesystem::path m_DataDir;
    RecordingNetwork* network = nullptr;
};

} // namespace resultstest

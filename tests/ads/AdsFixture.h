#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/MAXBanner.h"
#include "ads/MAXInterstitial.h"
#include "ads/MAXMediation.h"
#include "ads/MAXRewardVideo.h"
#include "ads/MediationNetwork.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/RemoteSettingsManager.h"
#include "core/GameManager.h"
#include "core/Managers.h"
#include "core/config/GameConfig.h"
#include "core/eExecutionOrder.h"
#include "engine/core/Application.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/SceneManager.h"
#include "storage/StorageManager.h"

namespace adstest {

using namespace QuarrixSDKSlim;

// A mediation network that answers at once and writes down what it was asked. Tests decide what
// is loaded and raise the bundles it was handed, as a real network's notifications would.
class RecordingNetwork : public IMediationNetwork {
  public:
    bool IsInit() const override { return m_IsInit; }
    void IsInit(bool i_Value) override { m_IsInit = i_Value; }
    void Init(Action i_InitializedCallback) override {
        note("Init");
        m_InitCallback = std::move(i_InitializedCallback);
    }
    // The network reports it is ready.
    void FinishInit() {
        m_IsInit = true;
        if (m_InitCallback) m_InitCallback();
    }
    void OnValidate() override {}
    void SetRefs() override {}
    bool IsInterstitialAvailable() override { return InterstitialLoaded; }
    bool IsRewardVideoAvailable() override { return RewardLoaded; }
    void ShowBanner(std::shared_ptr<BannerEvents> i_Events) override {
        note("ShowBanner");
        Banner_ = std::move(i_Events);
    }
    void ShowInterstitial(std::shared_ptr<InterstitialEvents> i_Events, bool i_IsDummyAd) override {
        note(i_IsDummyAd ? "ShowInterstitial dummy" : "ShowInterstitial");
        Interstitial_ = std::move(i_Events);
    }
    void ShowRewardVideo(std::shared_ptr<RewardVideoEvents> i_Events, bool i_IsDummyAd) override {
        note(i_IsDummyAd ? "ShowRewardVideo dummy" : "ShowRewardVideo");
        Reward_ = std::move(i_Events);
    }
    void HideBanner() override { note("HideBanner"); }
    void DestroyBanner() override { note("DestroyBanner"); }
    void LoadInterstitial() override { note("LoadInterstitial"); }
    void ShowMediationDebugger() override { note("ShowMediationDebugger"); }
    void OnApplicationPause(bool i_Pause) override { note(i_Pause ? "Pause" : "Resume"); }
    engine::Event<>& OnInterstitialAdReadyEvent() override { return m_Ready; }
    engine::Event<>& OnInitializedCallback() override { return m_Initialized; }
    engine::Ref<IBanner> Banner() const override { return {}; }
    engine::Ref<IInterstitial> Interstitial() const override { return {}; }
    engine::Ref<IRewardVideo> RewardVideo() const override { return {}; }

    // What was asked, and when (real time since start-up).
    std::vector<std::string> Calls;
    std::vector<double> CallTimes;
    std::vector<std::string> Take() {
        CallTimes.clear();
        return std::exchange(Calls, {});
    }
    std::size_t Count(const std::string& i_Call) const {
        std::size_t n = 0;
        for (const std::string& c : Calls)
            n += c == i_Call ? 1 : 0;
        return n;
    }

    bool InterstitialLoaded = false;
    bool RewardLoaded = false;
    std::shared_ptr<BannerEvents> Banner_;
    std::shared_ptr<InterstitialEvents> Interstitial_;
    std::shared_ptr<RewardVideoEvents> Reward_;

  private:
    void note(const std::string& i_Call) {
        Calls.push_back(i_Call);
        CallTimes.push_back(engine::Time::realtimeAsDouble());
    }

    bool m_IsInit = false;
    Action m_InitCallback;
    engine::Event<> m_Ready;
    engine::Event<> m_Initialized;
};

// A scene with the registry and the real storage, remote settings, analytics, game loop and ads
// manager over a RecordingNetwork, in deterministic time. Remote values are stored before
// Start(), so the managers see them when they wake; levels are stored from 1.
class AdsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The service stand-ins journal under the data folder: never the developer's own.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '_'); // parameterised cases are "Name/0"
        m_DataDir = std::filesystem::temp_directory_path() / ("glidepath-adstest-" + name);
        std::filesystem::remove_all(m_DataDir);
        engine::Application::setDataDir(m_DataDir);
        engine::Time::setDeterministic(true);
        engine::Time::reset();
        engine::PlayerPrefs::openInMemory();
        // The stored values of this build are current: nothing is flushed at start-up.
        engine::PlayerPrefs::setString(FirebaseRemoteConfigBase::k_FlushDeviceConfigKey, "1");
        engine::ExecutionOrder::set<glidepath::StorageManager>(eExecutionOrder::StorageManager);
        engine::ExecutionOrder::set<glidepath::AnalyticsManager>(eExecutionOrder::AnalyticsManager);
        engine::ExecutionOrder::set<glidepath::AdsManager>(eExecutionOrder::AdsManager);
        engine::ExecutionOrder::set<glidepath::GameManager>(eExecutionOrder::GameManager);
    }
    void TearDown() override {
        engine::SceneManager::shutdown();
        engine::Log::setHook(nullptr);
        engine::Log::setQuiet(false);
        engine::Log::setEnabled(true);
        engine::Application::setDevelopmentBuild(false);
        engine::Time::setTimeScale(1.0f);
        std::filesystem::remove_all(m_DataDir);
    }

    // Builds and starts the scene; i_BeforeStart may change the scene fields first.
    void Start(std::function<void(engine::Scene&)> i_BeforeStart = nullptr) {
        engine::SceneManager::registerScene("Ads", [this, i_BeforeStart](engine::Scene& s) {
            engine::GameObject& root = s.createObject("Managers");
            root.addComponent<glidepath::Managers>();
            s.createObject("StorageManager", &root).addComponent<glidepath::StorageManager>();
            s.createObject("RemoteSettingsManager", &root).addComponent<RemoteSettingsManager>();
            analytics =
                &s.createObject("AnalyticsManager", &root).addComponent<glidepath::AnalyticsManager>();
            analytics->IsCurrentLevelZeroBased = false;
            engine::GameObject& adsObject = s.createObject("AdsManager", &root);
            ads = &adsObject.addComponent<glidepath::AdsManager>();
            if (withStandInNetwork) {
                // The MAX adapter over the local ad network; the manager finds it by itself.
                engine::GameObject& max = s.createObject("MAXMediation", &adsObject);
                max.addComponent<MAXMediation>();
                s.createObject("MAXBanner", &max).addComponent<MAXBanner>();
                s.createObject("MAXInterstitial", &max).addComponent<MAXInterstitial>();
                s.createObject("MAXRewardVideo", &max).addComponent<MAXRewardVideo>();
            } else {
                network = &s.createObject("Network", &adsObject).addComponent<RecordingNetwork>();
                ads->IMediationNetwork = engine::Ref<IMediationNetwork>(network);
            }
            ads->RemoteConfigTimeoutSeconds = 3;
            ads->ShowInterstitialPreview = false;
            game = &s.createObject("GameManager", &root).addComponent<glidepath::GameManager>();
            root.getComponent<glidepath::Managers>()->Reset();
            if (i_BeforeStart) i_BeforeStart(s);
        });
        scene = &engine::SceneManager::loadScene("Ads");
    }
    // Started, the time-out passed, the network reported ready and the delayed start (banner
    // and first interstitial load, when switched on) is done.
    void StartInitialised() {
        Start();
        Run(3.1);
        network->FinishInit();
        Run(1.1);
        network->Take();
    }
    void Frame(double i_Seconds = 1.0 / 60.0) { scene->frame(i_Seconds); }
    void Run(double i_Seconds) {
        const double end = engine::Time::realtimeAsDouble() + i_Seconds - 1e-6;
        while (engine::Time::realtimeAsDouble() < end)
            Frame();
    }
    // Logs on, quiet, with every written line kept.
    void CaptureLog() {
        engine::Log::setEnabled(true);
        engine::Log::setQuiet(true);
        engine::Log::setHook([this](std::string_view i_Text, std::string_view, engine::LogType) {
            logLines.emplace_back(i_Text);
        });
    }
    glidepath::StorageManager& Storage() { return glidepath::StorageManager::Instance(); }

    // An interstitial the network is showing reports displayed, then closed.
    void WatchInterstitial() {
        ASSERT_TRUE(network->Interstitial_);
        network->Interstitial_->OnShownSuccess();
        network->Interstitial_->OnClosed();
    }
    // The rewarded video on screen closes, with or without its reward.
    void CloseRewardVideo(bool i_Earned) {
        ASSERT_TRUE(network->Reward_);
        if (i_Earned) network->Reward_->OnSuccess();
        network->Reward_->OnClosed(i_Earned);
    }

    std::filesystem::path m_DataDir;
    bool withStandInNetwork = false; // the MAX adapter instead of a RecordingNetwork
    glidepath::GameConfig config;    // the run's configuration asset
    // The remote values live in the store, so this set reads and writes what the managers see.
    FirebaseRemoteConfig remote;
    std::vector<std::string> logLines;
    engine::Scene* scene = nullptr;
    glidepath::AnalyticsManager* analytics = nullptr;
    glidepath::AdsManager* ads = nullptr;
    glidepath::GameManager* game = nullptr;
    RecordingNetwork* network = nullptr;
};

} // namespace adstest

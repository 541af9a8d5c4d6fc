/*
 * Gives the ad adapter tests a scene, a controlled clock and two records to check against. SetUp
 * prepares the services and an empty data folder, Start builds the scene and fills the component
 * pointers, StartInitialised also takes the SDK through its start-up, and Frame or Run move time
 * on. The bundle journal holds the callbacks that reached the caller, while Journal reads what the
 * ad network wrote to disk. Queued callbacks and timed work show up only after frames have run.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/MAXBanner.h"
#include "ads/MAXInterstitial.h"
#include "ads/MAXMediation.h"
#include "ads/MAXRewardVideo.h"
#include "analytics/RemoteSettingsConfig.h"
#include "core/GameLoopServices.h"
#include "core/config/GameConfig.h"
#include "core/config/GameSettings.h"
#include "core/utils/MainThreadDispatcher.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/runtime/SceneManager.h"
#include "engine/services/AdNetwork.h"
#include "storage/StorageManager.h"

namespace adaptertest {

using namespace QuarrixSDKSlim;
using Strings = std::vector<std::string>;

// Remembers which screens were asked for.
class FakeMenus : public engine::Behaviour, public IMenuManager {
  public:
    Strings Opened;
    void OpenScreen(const std::string& i_Name) override { Opened.push_back(i_Name); }
    void CloseScreen(const std::string&) override {}
    bool IsScreenOpen(const std::string&) const override { return false; }
};

// What one bundle's callbacks heard, and whether each ran on the test's (main) thread.
struct BundleJournal {
    Strings Lines;
    bool AllOnMainThread = true;
    // Taken when the journal is built, so the thread that constructs the fixture counts as the
    // main one.
    std::thread::id Main = std::this_thread::get_id();

    void note(std::string i_Line) {
        // One note from another thread keeps this false for good, as take() empties only the
        // lines.
        AllOnMainThread = AllOnMainThread && std::this_thread::get_id() == Main;
        Lines.push_back(std::move(i_Line));
    }
    // Leaves the list empty, so each check sees only what was heard since the last take.
    Strings take() { return std::exchange(Lines, {}); }

    // Each callback writes one line, such as "shown Top". The callbacks hold a pointer to this
    // journal, which must therefore outlive the bundle's last call.
    std::shared_ptr<BannerEvents> banner(const std::string& i_Placement = k_NoPlacement) {
        auto b = std::make_shared<BannerEvents>();
        b->ResetCallbacks(
            BannerEvents{}, [this](const std::string& p) { note("shown " + p); },
            [this](const std::string& p) { note("hidden " + p); },
            [this](const std::string& p, const IAdNetworkError& e) {
                note("failed " + p + " " + e.ToString());
            },
            [this](const std::string& p) { note("destroyed " + p); }, i_Placement);
        return b;
    }
    std::shared_ptr<InterstitialEvents> interstitial(const std::string& i_Placement = k_NoPlacement) {
        auto b = std::make_shared<InterstitialEvents>();
        // The order of the arguments is not the order of the calls: a normal show is heard as
        // open, shown, close.
        b->ResetCallbacks(
            InterstitialEvents{}, [this](const std::string& p) { note("shown " + p); },
            [this](const std::string& p) { note("open " + p); },
            [this](const std::string& p) { note("close " + p); },
            [this](const std::string& p, const IAdNetworkError& e) {
                note("shownFail " + p + " " + e.ToString());
            },
            i_Placement);
        return b;
    }
    std::shared_ptr<RewardVideoEvents> reward(const std::string& i_Placement = k_NoPlacement) {
        auto b = std::make_shared<RewardVideoEvents>();
        b->ResetCallbacks(
            RewardVideoEvents{}, [this](const std::string& p) { note("success " + p); },
            [this](const std::string& p) { note("open " + p); },
            [this](const std::string& p, bool ok) {
                // The outcome is the last word of the line, so a paid video ends in "close Claim
                // true", after its own "success Claim".
                note(std::string("close ") + p + (ok ? " true" : " false"));
            },
            [this](const std::string& p, const IAdNetworkError& e) {
                note("fail " + p + " " + e.ToString());
            },
            i_Placement);
        return b;
    }
};

// The MAX adapter on the local ad network in a scene with a main-thread dispatcher, the storage
// and a menu stand-in, in deterministic time; the network's journal under a fresh data folder.
class AdapterTest : public ::testing::Test {
  protected:
    // The network's journal masks the key except for its last four characters, which the start-up
    // test compares; a new ending needs a new check there.
    static constexpr const char* kKey =
        "adapter-test-key-0123456789-abcdefghijklmnopqrstuvwxyz_ABCDEFGHIJKLMNOPQRSTUVWX";

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Named after suite and test, so tests running side by side in separate processes do not
        // share a journal. It is removed first because a run that broke off leaves its files
        // behind.
        dataDir = std::filesystem::temp_directory_path() /
                  ("glidepath-adapter-" + std::string(info->test_suite_name()) + "-" + info->name());
        std::filesystem::remove_all(dataDir);
        engine::Application::setDataDir(dataDir);
        engine::Time::setDeterministic(true);
        engine::Time::reset();
        engine::Random::seed(1);
        engine::Input::reset();
        engine::Screen::setSize(540, 960);
        engine::PlayerPrefs::openInMemory();
        engine::PlayerPrefs::setString(FirebaseRemoteConfigBase::k_FlushDeviceConfigKey, "1");
        settings.AdsMediation.MAXSDKKey = kKey;
        settings.AdsMediation.MAXBannerAdUnitIdIOS = "ios-banner";
        settings.AdsMediation.MAXInterstitialAdUnitIdIOS = "ios-interstitial";
        settings.AdsMediation.MAXRewardVideoAdUnitIdIOS = "ios-rewarded";
        // The network is one shared instance: without the reset and the default settings, one
        // test's edits would carry over into the next.
        net().reset();
        net().configure(engine::AdNetworkSettings{});
    }
    void TearDown() override {
        // The scene goes before the network is reset and the folder removed, so no component runs
        // on while they are cleared.
        engine::SceneManager::shutdown();
        net().reset();
        // The time scale is global and would otherwise stay changed for the next test.
        engine::Time::setTimeScale(1.0f);
        std::filesystem::remove_all(dataDir);
    }

    static engine::AdNetwork& net() { return engine::AdNetwork::instance(); }

    void configure(const std::function<void(engine::AdNetworkSettings&)>& i_Edit) {
        // Starts from the current settings, so an edit changes only the fields it names and can be
        // made in mid-test.
        engine::AdNetworkSettings s = net().settings();
        i_Edit(s);
        net().configure(s);
    }

    // Builds and starts the scene.
    void Start() {
        // The builder fills the component pointers, so they are valid only after Start(). A test
        // that shuts the scene down must call Start() again before it uses them.
        engine::SceneManager::registerScene("Adapter", [this](engine::Scene& s) {
            s.createObject("MainThreadDispatcher").addComponent<MainThreadDispatcher>();
            s.createObject("StorageManager").addComponent<glidepath::StorageManager>();
            menus = &s.createObject("Menus").addComponent<FakeMenus>();
            engine::GameObject& network = s.createObject("MAXMediation");
            mediation = &network.addComponent<MAXMediation>();
            banner = &s.createObject("MAXBanner", &network).addComponent<MAXBanner>();
            interstitial = &s.createObject("MAXInterstitial", &network).addComponent<MAXInterstitial>();
            rewardVideo = &s.createObject("MAXRewardVideo", &network).addComponent<MAXRewardVideo>();
        });
        scene = &engine::SceneManager::loadScene("Adapter");
        scene->start();
    }
    // Starts the SDK through the adapter and waits until it reported.
    void StartInitialised() {
        Start();
        mediation->Init([this] { ++initialisedCalls; });
        // The extra 0.05 seconds are three frames at 60 per second, in which the report can reach
        // the main thread.
        Run(net().settings().initSeconds + 0.05);
        // A failed ASSERT leaves only this helper; the calling test still goes on.
        ASSERT_TRUE(mediation->IsInit());
    }

    void Frame(double i_Seconds = 1.0 / 60.0) { scene->frame(i_Seconds); }
    // Plays whole frames, so it can run over by part of one: 0.03 seconds at 1/60 take two frames.
    // The 1e-9 keeps a rounding error from adding another.
    void Run(double i_Seconds, double i_Frame = 1.0 / 60.0) {
        const double end = engine::Time::realtimeAsDouble() + i_Seconds;
        while (engine::Time::realtimeAsDouble() < end - 1e-9)
            Frame(i_Frame);
    }

    std::vector<nlohmann::json> Journal() const {
        std::vector<nlohmann::json> lines;
        // A file that does not exist yields no lines, so a test without ad traffic gets an empty
        // list.
        std::ifstream in(dataDir / "ads" / "mediation.jsonl");
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    // Keeps the order of the file, so at(0) is the earliest entry of that kind.
    std::vector<nlohmann::json> JournalOf(const std::string& i_Op) const {
        std::vector<nlohmann::json> out;
        for (const nlohmann::json& line : Journal())
            if (line["op"] == i_Op) out.push_back(line);
        return out;
    }

    std::filesystem::path dataDir;
    GameSettings settings;
    glidepath::GameConfig config;
    engine::Scene* scene = nullptr;
    FakeMenus* menus = nullptr;
    MAXMediation* mediation = nullptr;
    MAXBanner* banner = nullptr;
    MAXInterstitial* interstitial = nullptr;
    MAXRewardVideo* rewardVideo = nullptr;
    int initialisedCalls = 0;
    // A fixture member, so it is still there when TearDown shuts down a scene whose parts may hold
    // its bundles.
    BundleJournal heard;
};

} // namespace adaptertest

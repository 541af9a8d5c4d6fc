/*
 * Gives ad network tests a started scene with the network attached, a clock that moves with the
 * frames, and a recorder that turns the network's events into lines of text. A test can adjust the
 * settings, initialise the SDK, run frames, then compare the recorder's notes or the journal with
 * what it expects. The network is a single shared instance, so set-up and tear-down both reset it.
 * The recorder guards its lists with a mutex because notifications may arrive on threads other
 * than the test's.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/AdNetworkLog.h"

namespace adnettest {

// What the network reported, in order: "op unit code", and on which thread.
class Recorder {
  public:
    explicit Recorder(engine::AdNetwork& i_Network) : m_network(i_Network) {
        // These factories return callbacks that copy this and the op pointer, so they outlive the
        // local lambdas; op must be a string literal or live as long as the subscription.
        auto unit = [this](const char* op) {
            return [this, op](const std::string& u) { note(std::string(op) + " " + u); };
        };
        auto coded = [this](const char* op) {
            return [this, op](const std::string& u, int c) {
                note(std::string(op) + " " + u + " " + std::to_string(c));
            };
        };
        engine::AdNetwork& n = m_network;
        // Tokens land in the order written here, since a braced list is evaluated left to right.
        // The destructor walks the same order, so a new event needs its line at the same place in
        // both.
        m_tokens = {
            n.onSdkInitialized.subscribe([this](const engine::AdSdkConfiguration& c) {
                note("sdkInitialized " + std::to_string(c.consentDialogState));
            }),
            n.onBannerLoaded.subscribe(unit("bannerLoaded")),
            n.onBannerLoadFailed.subscribe(coded("bannerLoadFailed")),
            n.onInterstitialLoaded.subscribe(unit("interstitialLoaded")),
            n.onInterstitialLoadFailed.subscribe(coded("interstitialLoadFailed")),
            n.onInterstitialDisplayed.subscribe(unit("interstitialDisplayed")),
            n.onInterstitialDisplayFailed.subscribe(coded("interstitialDisplayFailed")),
            n.onInterstitialHidden.subscribe(unit("interstitialHidden")),
            n.onRewardedLoaded.subscribe(unit("rewardedLoaded")),
            n.onRewardedLoadFailed.subscribe(coded("rewardedLoadFailed")),
            n.onRewardedDisplayFailed.subscribe(coded("rewardedDisplayFailed")),
            n.onRewardedDisplayed.subscribe(unit("rewardedDisplayed")),
            n.onRewardedHidden.subscribe(unit("rewardedHidden")),
            n.onRewardReceived.subscribe([this](const std::string& u, const engine::AdReward& r) {
                note("rewardReceived " + u + " " + r.label + " " + std::to_string(r.amount));
            }),
        };
    }
    ~Recorder() {
        engine::AdNetwork& n = m_network;
        std::size_t i = 0;
        n.onSdkInitialized.unsubscribe(m_tokens[i++]);
        n.onBannerLoaded.unsubscribe(m_tokens[i++]);
        n.onBannerLoadFailed.unsubscribe(m_tokens[i++]);
        n.onInterstitialLoaded.unsubscribe(m_tokens[i++]);
        n.onInterstitialLoadFailed.unsubscribe(m_tokens[i++]);
        n.onInterstitialDisplayed.unsubscribe(m_tokens[i++]);
        n.onInterstitialDisplayFailed.unsubscribe(m_tokens[i++]);
        n.onInterstitialHidden.unsubscribe(m_tokens[i++]);
        n.onRewardedLoaded.unsubscribe(m_tokens[i++]);
        n.onRewardedLoadFailed.unsubscribe(m_tokens[i++]);
        n.onRewardedDisplayFailed.unsubscribe(m_tokens[i++]);
        n.onRewardedDisplayed.unsubscribe(m_tokens[i++]);
        n.onRewardedHidden.unsubscribe(m_tokens[i++]);
        n.onRewardReceived.unsubscribe(m_tokens[i++]);
    }
    std::vector<std::string> take() {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Empties the notes but not the times or threads, so after the first take the times no
        // longer line up with the notes.
        return std::exchange(m_notes, {});
    }
    std::vector<double> times() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_times;
    }
    // Every notification so far came from a thread other than the one that made the recorder.
    bool allOffMainThread() {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const std::thread::id& id : m_threads)
            if (id == m_main) return false;
        // Having heard nothing gives false, so a test cannot pass because no notification came.
        return !m_threads.empty();
    }

  private:
    // Runs on whichever thread the network reports from. One lock covers the three additions, so
    // the note, time and thread of an event share an index until take is called.
    void note(std::string i_Note) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_notes.push_back(std::move(i_Note));
        m_times.push_back(engine::Time::realtimeAsDouble());
        m_threads.push_back(std::this_thread::get_id());
    }

    engine::AdNetwork& m_network;
    std::vector<std::uint64_t> m_tokens;
    std::mutex m_mutex;
    std::vector<std::string> m_notes;
    std::vector<double> m_times;
    std::vector<std::thread::id> m_threads;
    std::thread::id m_main = std::this_thread::get_id();
};

// A started scene with the network attached, in deterministic time, its journal under a fresh
// data folder.
class AdNetworkTest : public ::testing::Test {
  protected:
    static constexpr const char* kKey =
        "test-key-0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-_0123456789";
    static constexpr const char* kInterstitial = "unit-interstitial";
    static constexpr const char* kRewarded = "unit-rewarded";
    static constexpr const char* kBanner = "unit-banner";

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite and test name make the folder differ from test to test; removing it first clears
        // what an aborted run left behind.
        dataDir = std::filesystem::temp_directory_path() /
                  ("glidepath-adnet-" + std::string(info->test_suite_name()) + "-" + info->name());
        std::filesystem::remove_all(dataDir);
        engine::Application::setDataDir(dataDir);
        engine::Time::setDeterministic(true);
        engine::Time::reset();
        engine::Random::seed(1);
        engine::Input::reset();
        engine::Screen::setSize(540, 960);
        net().reset();
        net().configure(engine::AdNetworkSettings{});
        net().attach(scene);
        scene.start();
        recorder = std::make_unique<Recorder>(net());
    }
    void TearDown() override {
        // The network is reset while the recorder is still alive to receive anything it reports,
        // and the data folder goes last.
        net().reset();
        recorder.reset();
        std::filesystem::remove_all(dataDir);
    }

    static engine::AdNetwork& net() { return engine::AdNetwork::instance(); }

    void configure(const std::function<void(engine::AdNetworkSettings&)>& i_Edit) {
        // Starts from the defaults, not from the current settings, so a second call does not keep
        // the first one's edits.
        engine::AdNetworkSettings s;
        i_Edit(s);
        net().configure(s);
    }
    void frame() { scene.frame(1.0 / 60.0); }
    void runFor(double i_Seconds) {
        const double end = engine::Time::realtimeAsDouble() + i_Seconds;
        // Goes by the clock's reading, so time must advance with the frames. The 1e-9 absorbs
        // rounding: 0.5 s is 30 frames of 1/60 s, and a sum a hair under 0.5 would otherwise cost
        // a 31st.
        while (engine::Time::realtimeAsDouble() < end - 1e-9)
            frame();
    }
    // Starts the SDK with a key it accepts and lets it report.
    void initialise() {
        net().setSdkKey(kKey);
        net().initialize(true);
        runFor(net().settings().initSeconds + 0.05);
        // A failed ASSERT returns from this helper, not from the test that called it.
        ASSERT_TRUE(net().isInitialized());
        // Discards the notes made by initialising, so a test sees what happens afterwards.
        recorder->take();
    }
    std::vector<nlohmann::json> journal() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(dataDir / "ads" / "mediation.jsonl");
        // Each line is a JSON document of its own. A journal that does not exist gives an empty
        // result; a line that does not parse throws.
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    std::vector<std::string> journalOps() const {
        std::vector<std::string> ops;
        for (const nlohmann::json& line : journal())
            ops.push_back(line["op"].get<std::string>());
        return ops;
    }

    std::filesystem::path dataDir;
    engine::Scene scene;
    std::unique_ptr<Recorder> recorder;
};

} // namespace adnettest

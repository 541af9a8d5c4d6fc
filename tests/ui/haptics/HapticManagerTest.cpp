/*
 * Checks which haptics get recorded, for which requests, and what stops them. Tests call launch()
 * to load a small scene, make requests inside run(), and compare the types that the haptics player
 * recorded during that call. Requests come from the game loop or straight from the player's own
 * methods, and the vibration setting, the registry and its switch can each hold them back. Scene,
 * tweens and headless mode are process-wide, so TearDown puts them back between tests.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "analytics/RemoteSettingsManager.h"
#include "core/GameManager.h"
#include "core/Managers.h"
#include "core/config/GameConfig.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenService.h"
#include "storage/StorageManager.h"
#include "ui/haptics/GamepadRumble.h"
#include "ui/haptics/HapticManager.h"

namespace {

using glidepath::GameManager;
using QuarrixSDKSlim::HapticManager;
using QuarrixSDKSlim::HapticPattern;
using QuarrixSDKSlim::HapticTypes;
using QuarrixSDKSlim::ShortHapticTypes;

// The registry with storage, the game loop and the real haptics player, as the game scene
// holds them; the configuration gives each level moment its own haptic.
class HapticManagerTest : public ::testing::Test {
  protected:
    // Start, success and failure get three different haptics, so a mix-up between level moments
    // shows in the recorded type. The scene is not loaded here, since tests choose its form and
    // may change settings first.
    void SetUp() override {
        engine::Time::reset();
        engine::TweenManager::reset();
        engine::PlayerPrefs::openInMemory();
        m_Config.Haptics.LevelStartedHaptic = HapticTypes::LightImpact;
        m_Config.Haptics.SuccessHaptic = HapticTypes::Success;
        m_Config.Haptics.FailHaptic = HapticTypes::Failure;
    }
    // Runs even when a fatal assertion has ended the test early, so neither a loaded scene nor
    // headless mode leaks into the next one.
    void TearDown() override {
        engine::Application::setHeadless(false);
        engine::SceneManager::shutdown();
        engine::TweenManager::reset();
        engine::Log::setEnabled(true);
    }

    // Registers a builder under a fixed name, loads it and runs one frame before the test goes on.
    // Without the registry the scene holds a lone HapticManager beside the tween service. With it,
    // the managers are children of the registry's object, and Reset is called after the last of
    // them has been added.
    void launch(bool i_WithRegistry = true) {
        engine::SceneManager::registerScene("Haptics", [i_WithRegistry](engine::Scene& s) {
            s.addService<engine::TweenService>();
            if (!i_WithRegistry) {
                s.createObject("HapticManager").addComponent<HapticManager>();
                return;
            }
            engine::GameObject& root = s.createObject("Managers");
            auto& registry = root.addComponent<glidepath::Managers>();
            s.createObject("StorageManager", &root).addComponent<glidepath::StorageManager>();
            s.createObject("RemoteSettingsManager", &root)
                .addComponent<QuarrixSDKSlim::RemoteSettingsManager>();
            s.createObject("GameManager", &root).addComponent<GameManager>();
            s.createObject("HapticManager", &root).addComponent<HapticManager>();
            registry.Reset();
        });
        engine::SceneManager::loadScene("Haptics");
        scene().frame(0.02);
    }

    // Dereferences the active scene without a check, so launch() has to come first.
    engine::Scene& scene() { return *engine::SceneManager::activeScene(); }
    HapticManager& haptics() { return *scene().findObjectOfType<HapticManager>(); }
    // The types recorded by an operation, and nothing from before it.
    std::vector<HapticTypes> run(const std::function<void()>& i_Op) {
        // The records are cleared before the operation but not after it, so a caller can still
        // inspect PlayedHaptics() for the details behind the returned types.
        haptics().ClearPlayedHaptics();
        i_Op();
        std::vector<HapticTypes> types;
        for (const HapticManager::PlayedHaptic& played : haptics().PlayedHaptics())
            types.push_back(played.Type);
        return types;
    }

    glidepath::GameConfig m_Config;
};

// The before step puts the loop in the state that op needs. It runs outside run(), so its own
// haptic is not counted: for LevelCompleted, the LightImpact of StartGame is cleared and Success
// alone remains.
struct LoopCase {
    const char* name;
    std::function<void(GameManager&)> before;
    std::function<void(GameManager&)> op;
    HapticTypes expected;
};

TEST_F(HapticManagerTest, EveryLevelMomentOfTheGameLoopRecordsItsPattern) {
    const auto none = [](GameManager&) {};
    const auto playing = [](GameManager& g) { g.StartGame(); };
    const std::vector<LoopCase> cases = {
        {"StartGame", none, [](GameManager& g) { g.StartGame(); }, HapticTypes::LightImpact},
        {"LevelCompleted", playing, [](GameManager& g) { g.LevelCompleted(); }, HapticTypes::Success},
        {"GameOver offering a continue", playing, [](GameManager& g) { g.GameOver(false); },
         HapticTypes::Failure},
        {"GameOver forced", playing, [](GameManager& g) { g.GameOver(true); }, HapticTypes::Failure},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a fresh scene, shut down at the end of the row, so a finished level does
        // not affect the next one.
        launch();
        c.before(GameManager::Instance());
        ASSERT_EQ(run([&] { c.op(GameManager::Instance()); }), std::vector<HapticTypes>{c.expected});
        const HapticManager::PlayedHaptic& played = haptics().PlayedHaptics().front();
        EXPECT_FALSE(played.DefaultToRegularVibrate);
        EXPECT_TRUE(played.AllowVibrationOnLegacyDevices);
        EXPECT_FALSE(played.IsRegularVibration);
        // Patterns are compared by pulse count and total duration, not pulse by pulse.
        EXPECT_EQ(played.Pattern.Pulses.size(), HapticPattern::For(c.expected).Pulses.size());
        EXPECT_EQ(played.Pattern.TotalDurationMs(), HapticPattern::For(c.expected).TotalDurationMs());
        engine::SceneManager::shutdown();
    }
}

// Asks through the game loop, both Haptic overloads, PlayHaptic and DummyFunction, because a path
// that skipped the setting would leave a record. Turning the setting on again in the same scene
// shows that it is read for each request and not just at start.
TEST_F(HapticManagerTest, WithVibrationOffNothingPlaysWhoeverAsks) {
    launch();
    glidepath::StorageManager::Instance().IsVibrationOn(false);
    GameManager& loop = GameManager::Instance();
    EXPECT_TRUE(run([&] {
                    loop.StartGame();
                    loop.LevelCompleted();
                    haptics().Haptic(HapticTypes::HeavyImpact, false, true);
                    haptics().Haptic(ShortHapticTypes::Warning);
                    haptics().PlayHaptic(HapticTypes::Selection, true, false);
                    haptics().DummyFunction();
                }).empty());
    EXPECT_FALSE(HapticManager::CanPlayHaptics());

    glidepath::StorageManager::Instance().IsVibrationOn(true);
    EXPECT_EQ(run([&] { haptics().Haptic(HapticTypes::HeavyImpact, false, true); }),
              std::vector<HapticTypes>{HapticTypes::HeavyImpact})
        << "switched back on, the next request plays";
}

// With no registry in the scene a request has to be dropped quietly, leaving no record.
TEST_F(HapticManagerTest, WithoutTheRegistryNothingPlays) {
    launch(false);
    EXPECT_TRUE(run([&] { haptics().Haptic(HapticTypes::Success, false, true); }).empty());
}

// This switch works apart from the player's vibration setting, which is left alone here, and it
// takes effect in a running scene.
TEST_F(HapticManagerTest, TheRegistrysBuildSwitchTurnsHapticsOff) {
    launch();
    glidepath::Managers::Instance().IsHapticEnabled = false;
    EXPECT_TRUE(run([&] { haptics().Haptic(HapticTypes::Success, false, true); }).empty());
    glidepath::Managers::Instance().IsHapticEnabled = true;
    EXPECT_EQ(run([&] { haptics().Haptic(HapticTypes::Success, false, true); }).size(), 1u);
}

// Values 0 to 6 each map to their own type. 7, 9 and -1 lie outside the list, above and below it,
// and must fall back to Success.
TEST_F(HapticManagerTest, TheShortListKeepsItsSevenKindsAndPlaysAnythingElseAsSuccess) {
    launch();
    const std::vector<std::pair<int, HapticTypes>> cases = {
        {0, HapticTypes::Selection},   {1, HapticTypes::Success},     {2, HapticTypes::Warning},
        {3, HapticTypes::Failure},     {4, HapticTypes::LightImpact}, {5, HapticTypes::MediumImpact},
        {6, HapticTypes::HeavyImpact}, {7, HapticTypes::Success},     {9, HapticTypes::Success},
        {-1, HapticTypes::Success},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value);
        // Fatal on failure, so the checks below can rely on there being a first record. They cover
        // the two flags that this overload does not take from its caller.
        ASSERT_EQ(run([&] { haptics().Haptic(static_cast<ShortHapticTypes>(value)); }),
                  std::vector<HapticTypes>{expected});
        EXPECT_FALSE(haptics().PlayedHaptics().front().DefaultToRegularVibrate);
        EXPECT_TRUE(haptics().PlayedHaptics().front().AllowVibrationOnLegacyDevices);
    }
}

TEST_F(HapticManagerTest, PatternsMatchTheirKind) {
    EXPECT_TRUE(HapticPattern::For(HapticTypes::None).Pulses.empty()) << "None is felt as nothing";
    // Notifications are several bursts, impacts one; heavier impacts are stronger.
    EXPECT_EQ(HapticPattern::For(HapticTypes::Success).Pulses.size(), 2u);
    EXPECT_EQ(HapticPattern::For(HapticTypes::Failure).Pulses.size(), 3u);
    // Compares the first pulse alone, so it must not be used for None, whose pattern has no
    // pulses.
    const auto strength = [](HapticTypes t) { return HapticPattern::For(t).Pulses.front().LowFrequency; };
    EXPECT_LT(strength(HapticTypes::LightImpact), strength(HapticTypes::MediumImpact));
    EXPECT_LT(strength(HapticTypes::MediumImpact), strength(HapticTypes::HeavyImpact));
}

} // namespace

// Nobody holds a controller in a headless run: the rumble refuses at once and SDL's controller
// subsystem (megabytes of device scanning) is never started, though the pattern is still recorded.
TEST_F(HapticManagerTest, AHeadlessRunRecordsPatternsWithoutStartingTheControllers) {
    // Earlier tests in the same process may have started the controllers, so they are shut down
    // first; the assertion then confirms that the test begins with the subsystem off.
    QuarrixSDKSlim::GamepadRumble::Shutdown();
    ASSERT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    // Set before the scene loads, so that nothing done while it starts up can open the controllers
    // either.
    engine::Application::setHeadless(true);
    launch();
    haptics().ClearPlayedHaptics();
    haptics().Haptic(HapticTypes::HeavyImpact, false, true);
    EXPECT_FALSE(QuarrixSDKSlim::GamepadRumble::Rumble({0.5f, 1.0f, 50, 0}));
    EXPECT_FALSE(QuarrixSDKSlim::GamepadRumble::IsConnected());
    // Checked again after a haptic, a direct rumble and a connection query, any of which could
    // have started the subsystem.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    ASSERT_EQ(haptics().PlayedHaptics().size(), 1u);
    EXPECT_FALSE(haptics().PlayedHaptics().front().Rumbled);
}

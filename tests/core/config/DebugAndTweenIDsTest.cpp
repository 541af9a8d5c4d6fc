/*
 * Checks that debug flags and dummy ads take effect only in a development build, that the tween ID
 * lists hold fixed contents, and that an animation curve interpolates and clamps. The debug cases
 * share a fixture whose helper switches five flags on, so what they read back depends on the build
 * switch alone. That switch and the target frame rate are process-wide, so the fixture resets both
 * before each case.
 */
#include <gtest/gtest.h>

#include "core/config/AnimationCurve.h"
#include "core/config/GameConfig.h"
#include "core/config/TweenIDs.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using glidepath::DebugVariablesEditor;

namespace {

class DebugGroupTest : public ::testing::Test {
  protected:
    // Debug builds start as development builds; each case says which it wants.
    void SetUp() override {
        engine::Time::reset();
        engine::Application::setDevelopmentBuild(false);
    }
    void TearDown() override { engine::Application::setDevelopmentBuild(false); }

    // Loads the flags from JSON text, then adds the two overlay factories in code and returns the
    // group by value. The factories capture the fixture to count their calls, so the returned
    // object must not be used after the test ends.
    DebugVariablesEditor AllFlagsSet() {
        glidepath::GameConfig c;
        c.LoadFromText(R"({"Debug": {"m_DebugMode": true, "m_GodMode": true, "m_EmulateLowFPS": true,
                                     "m_ShowFPSCounter": true, "m_ShowGameLoopButtons": true}})",
                       "debug.json");
        c.Debug.FPSCounterTemplate = [this](engine::Scene& s) -> engine::GameObject& {
            ++m_Created;
            return s.createObject("FPS Counter");
        };
        c.Debug.GameLoopButtonsTemplate = [this](engine::Scene& s) -> engine::GameObject& {
            ++m_Created;
            return s.createObject("Game Loop Buttons");
        };
        return c.Debug;
    }

    engine::Scene m_Scene;
    int m_Created = 0;
};

TEST_F(DebugGroupTest, ReleaseBuildReadsEveryFlagOffAndCreatesNoOverlay) {
    engine::Application::setDevelopmentBuild(false);
    DebugVariablesEditor debug = AllFlagsSet();
    EXPECT_FALSE(debug.DebugMode());
    EXPECT_FALSE(debug.GodMode());
    EXPECT_FALSE(debug.EmulateLowFPS());
    EXPECT_FALSE(debug.ShowFPSCounter());
    EXPECT_FALSE(debug.ShowGameLoopButtons());
    debug.InitOnGameManagerAwakeEvent(m_Scene);
    EXPECT_EQ(m_Created, 0);
    EXPECT_EQ(m_Scene.objectCount(), 0u);
}

TEST_F(DebugGroupTest, DevelopmentBuildCreatesEachEnabledOverlayOnce) {
    engine::Application::setDevelopmentBuild(true);
    DebugVariablesEditor debug = AllFlagsSet();
    EXPECT_TRUE(debug.GodMode());
    debug.InitOnGameManagerAwakeEvent(m_Scene);
    EXPECT_EQ(m_Created, 2);
    EXPECT_NE(m_Scene.find("FPS Counter"), nullptr);
    debug.SetShowGameLoopButtons(false);
    EXPECT_FALSE(debug.ShowGameLoopButtons());
}

TEST_F(DebugGroupTest, LowFrameRateOffRestoresSixtyFramesPerSecond) {
    engine::Application::setDevelopmentBuild(true);
    DebugVariablesEditor debug = AllFlagsSet();
    engine::Time::setTargetFrameRate(20);
    debug.OnEmulateLowFPSChange(); // emulation still on: the rate is left alone
    EXPECT_EQ(engine::Time::targetFrameRate(), 20);
    // The stored flag stays true; leaving the development build makes it read false, which sends
    // the handler down its restoring path.
    engine::Application::setDevelopmentBuild(false);
    debug.OnEmulateLowFPSChange();
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
}

TEST_F(DebugGroupTest, DummyAdsNeedADevelopmentBuildAndForcingThemIsAnnounced) {
    QuarrixSDKSlim::AdsMediation ads;
    std::vector<bool> announced;
    // The event is static and outlives this test, while the callback writes to a local vector, so
    // the token has to be unsubscribed before that vector goes.
    auto token = QuarrixSDKSlim::AdsMediation::OnUseDummyAdsOnDeviceFromTestSuiteChangeEvent().subscribe(
        [&](bool i_Value) { announced.push_back(i_Value); });
    ads.SetForceUseDummyAdsOnDevice(true);
    EXPECT_FALSE(ads.UseDummyAdsOnDevice()); // release build
    engine::Application::setDevelopmentBuild(true);
    EXPECT_TRUE(ads.UseDummyAdsOnDevice());
    ads.ToggleForceUseDummyAdsOnDevice();
    EXPECT_FALSE(ads.UseDummyAdsOnDevice());
    // The set call announces true and the toggle false; switching the build in between announces
    // nothing.
    EXPECT_EQ(announced, (std::vector<bool>{true, false}));
    QuarrixSDKSlim::AdsMediation::OnUseDummyAdsOnDeviceFromTestSuiteChangeEvent().unsubscribe(token);
}

TEST(TweenIDsTest, ResetExclusionsAreStableAndSkipDefault) {
    using QuarrixSDKSlim::TweenIDsBase;
    const std::vector<int> expected = {-100, -90, 1};
    EXPECT_EQ(TweenIDsBase::IdsToExcludeFromGameReset(), expected);
    EXPECT_EQ(&TweenIDsBase::IdsToExcludeFromGameReset(), &TweenIDsBase::IdsToExcludeFromGameReset());
    EXPECT_EQ(TweenIDsBase::ValuesDropdownData().size(), 4u);
}

TEST(AnimationCurveTest, InterpolatesBetweenKeysAndHoldsBeyondThem) {
    // The keys are given out of time order and must act as if sorted: value 1 at 0, 0 at 1, 4 at
    // 2. So 0.5 gives 1 + 0.5 * (0 - 1) = 0.5, and 1.5 gives 0 + 0.5 * 4 = 2.
    const QuarrixSDKSlim::AnimationCurve curve({{1.0f, 0.0f}, {0.0f, 1.0f}, {2.0f, 4.0f}});
    EXPECT_FLOAT_EQ(curve.Evaluate(-1.0f), 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 2.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(3.0f), 4.0f);
    EXPECT_FLOAT_EQ(QuarrixSDKSlim::AnimationCurve().Evaluate(0.5f), 0.0f);
}

} // namespace

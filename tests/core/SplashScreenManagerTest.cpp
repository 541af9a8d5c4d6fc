/*
 * Steps the splash screen through its fades and checks the opacities, the finished flag and the
 * two events. launch sets the timings and subscribes inside the scene builder, early enough to
 * hear the start event raised while the scene loads. runFor then moves time on in 0.05 s frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SplashScreenManager.h"
#include "engine/core/Time.h"

namespace {

using glidepath::SplashScreenManager;

class SplashScreenManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::reset();
        engine::Time::setDeterministic(true); // the splash runs on real time
    }
    void TearDown() override { engine::SceneManager::shutdown(); }

    SplashScreenManager& launch(bool i_Show) {
        engine::SceneManager::registerScene("Splash", [this, i_Show](engine::Scene& s) {
            auto& splash = s.createObject("SplashScreenManager").addComponent<SplashScreenManager>();
            splash.ShowSplash = i_Show;
            splash.LogoFadeDelay = 1.0f;
            splash.LogoFadeDuration = 0.5f;
            splash.BackgroundFadeDelay = 0.25f;
            splash.BackgroundFadeDuration = 0.5f;
            splash.OnSplashScreenShownStart.subscribe([this] { m_Heard.push_back("start"); });
            splash.OnSplashScreenShownFinished.subscribe([this] { m_Heard.push_back("finished"); });
        });
        engine::SceneManager::loadScene("Splash");
        return SplashScreenManager::Instance();
    }
    void runFor(double seconds) {
        // The small margin absorbs rounding in the summed steps, so 1.0 s gives 20 frames and not
        // 21.
        for (double t = 0; t < seconds - 1e-9; t += 0.05)
            engine::SceneManager::activeScene()->frame(0.05);
    }

    std::vector<std::string> m_Heard;
};

TEST_F(SplashScreenManagerTest, FadesTheLogoThenTheBackgroundAndReportsTheEnd) {
    SplashScreenManager& splash = launch(true);
    EXPECT_FALSE(splash.IsFinished);
    EXPECT_EQ(m_Heard, std::vector<std::string>{"start"});
    runFor(1.0);
    EXPECT_FLOAT_EQ(splash.LogoOpacity(), 1.0f) << "the logo holds for its delay";
    // Now at 1.6 s: the logo faded from 1.0 to 1.5 s, and the background holds for 0.25 s more,
    // until 1.75 s.
    runFor(0.6);
    EXPECT_FLOAT_EQ(splash.LogoOpacity(), 0.0f);
    EXPECT_FLOAT_EQ(splash.BackgroundOpacity(), 1.0f);
    EXPECT_FALSE(splash.IsFinished);
    // At 2.6 s the background fade, which ends at 2.25 s, is over.
    runFor(1.0);
    EXPECT_FLOAT_EQ(splash.BackgroundOpacity(), 0.0f);
    EXPECT_TRUE(splash.IsFinished);
    EXPECT_EQ(m_Heard, (std::vector<std::string>{"start", "finished"}));
}

TEST_F(SplashScreenManagerTest, SwitchedOffItIsFinishedAtOnce) {
    SplashScreenManager& splash = launch(false);
    EXPECT_TRUE(splash.IsFinished);
    // Longer than the whole 2.25 s sequence, so an event that was merely late would show up too.
    runFor(3.0);
    EXPECT_TRUE(m_Heard.empty());
}

} // namespace

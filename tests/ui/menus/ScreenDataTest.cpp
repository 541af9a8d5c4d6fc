/*
 * Feeds window sizes to ScreenData and checks the resolution, density and physical size it derives
 * from them, and when it derives them again. The screen size belongs to the whole process, so the
 * fixture sets 540x960 both before and after a test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Screen.h"
#include "ui/menus/ScreenData.h"

namespace {

using QuarrixSDKSlim::ScreenData;

class ScreenDataTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Screen::setSize(540, 960); }
    void TearDown() override { engine::Screen::setSize(540, 960); }
};

TEST_F(ScreenDataTest, WithoutAReportedDensityTheScreenIsMeasuredAt320DotsPerInch) {
    ScreenData data;
    data.CalculateData(true);
    EXPECT_EQ(data.m_OriginalRes, engine::Vec2(540.0f, 960.0f));
    EXPECT_FLOAT_EQ(data.m_OriginalDPI, 0.0f);
    EXPECT_FLOAT_EQ(data.Scaling, 1.0f);
    EXPECT_EQ(data.m_FinalRes, engine::Vec2(540.0f, 960.0f));
    EXPECT_FLOAT_EQ(data.FinalDPI, 320.0f);
    EXPECT_FLOAT_EQ(data.m_ScreenSizeInch.x, 540.0f / 320.0f);
    // 960 pixels at 320 dots per inch are 3 inches, or 7.62 cm at 2.54 cm per inch.
    EXPECT_FLOAT_EQ(data.m_ScreenSizeInch.y, 3.0f);
    EXPECT_FLOAT_EQ(data.m_ScreenSizeCm.y, 3.0f * 2.54f);
    EXPECT_FLOAT_EQ(data.ScreenDiagonalSizeInches(), std::hypot(540.0f / 320.0f, 3.0f));
}

TEST_F(ScreenDataTest, ItIsRecomputedOnlyWhenTheScreenSizeChanges) {
    ScreenData data;
    data.CalculateData(false);
    data.m_ScreenSizeCm = engine::Vec2(-1.0f); // a marker a recomputation would overwrite
    data.CalculateIfScreenChanges();
    EXPECT_EQ(data.m_ScreenSizeCm, engine::Vec2(-1.0f));

    engine::Screen::setSize(1080, 1920);
    data.CalculateIfScreenChanges();
    EXPECT_EQ(data.m_OriginalRes, engine::Vec2(1080.0f, 1920.0f));
    // 1920 / 320 gives 6 inches, so the -1 marker has been overwritten by the recomputation.
    EXPECT_FLOAT_EQ(data.m_ScreenSizeCm.y, 6.0f * 2.54f);
}

} // namespace

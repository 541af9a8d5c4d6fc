/*
 * Checks a path of straight legs that turns a position into the distance travelled along it, and a
 * distance back into a point. Values beyond either end are held at that end.
 */
#include <gtest/gtest.h>

#include "devtools/FlightPath.h"

namespace {

using engine::Vec3;

// An L-shaped way: 100 along +z, then 100 along +x.
glidepath::FlightPath ell() {
    return glidepath::FlightPath({{0, 0, 0}, {0, 0, 100}, {100, 0, 100}});
}

TEST(FlightPathTest, MeasuresAlongTheWayAndFindsThePointsOnIt) {
    glidepath::FlightPath path = ell();
    EXPECT_FALSE(path.empty());
    EXPECT_FLOAT_EQ(path.length(), 200.0f);
    struct Case {
        Vec3 position;
        float progress;
    };
    // Progress is taken at the nearest point of the path, so being off to one side does not count:
    // {60, 0, 130} is nearest to x = 60 on the second leg, giving 100 + 60 = 160.
    for (const Case& c : {Case{{5, 7, 40}, 40.0f}, Case{{-30, 0, -20}, 0.0f}, Case{{60, 0, 130}, 160.0f},
                          Case{{300, 0, 100}, 200.0f}}) {
        SCOPED_TRACE(c.progress);
        EXPECT_NEAR(path.progress(c.position), c.progress, 1e-3f);
    }
    EXPECT_EQ(path.pointAt(150.0f), Vec3(50, 0, 100));
    EXPECT_EQ(path.pointAt(-5.0f), Vec3(0, 0, 0));
    EXPECT_EQ(path.pointAt(500.0f), Vec3(100, 0, 100));
    // Round the corner: 30 on from the point nearest to (2, 0, 90).
    EXPECT_EQ(path.pointAhead({2, 0, 90}, 30.0f), Vec3(20, 0, 100));
}

TEST(FlightPathTest, APathOfFewerThanTwoPointsIsEmpty) {
    EXPECT_TRUE(glidepath::FlightPath().empty());
    glidepath::FlightPath one({{1, 2, 3}});
    EXPECT_TRUE(one.empty());
    // With a single point there is no leg to move along, so the 10 ahead is ignored.
    EXPECT_EQ(one.pointAhead({0, 0, 0}, 10.0f), Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(one.length(), 0.0f);
}

} // namespace

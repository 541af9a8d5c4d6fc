/*
 * Works out each pixel on its own: its centre becomes a point in a unit square, the shapes give
 * signed distances there, coverage turns those into blend weights, and over stacks the layers. The
 * order of the over calls is the picture's depth: sky, sun, shadow, plane.
 */
#include "app/AppIcon.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/ui/SignedDistance.h"

namespace glidepath {

namespace {

using engine::Vec2;
using engine::Vec4;
namespace sdf = engine::sdf;

// The menus' palette: sky, sunshine, navy ink.
const Vec4 k_SkyTop{0.22f, 0.55f, 0.89f, 1.0f};
const Vec4 k_SkyLow{0.62f, 0.84f, 0.97f, 1.0f};
const Vec4 k_Sun{1.0f, 0.71f, 0.15f, 1.0f};
const Vec4 k_Plane{1.0f, 1.0f, 1.0f, 1.0f};
const Vec4 k_Ink{0.086f, 0.129f, 0.243f, 1.0f};

// The plane from above, nose up, in units of the icon's side; negative inside.
float plane(Vec2 p) {
    float body = sdf::segment(p, Vec2(0.5f, 0.20f), Vec2(0.5f, 0.80f), 0.058f);
    const std::array<Vec2, 4> wings{Vec2(0.12f, 0.58f), Vec2(0.5f, 0.40f), Vec2(0.88f, 0.58f),
                                    Vec2(0.5f, 0.50f)};
    const std::array<Vec2, 4> tail{Vec2(0.33f, 0.82f), Vec2(0.5f, 0.70f), Vec2(0.67f, 0.82f),
                                   Vec2(0.5f, 0.78f)};
    return sdf::unite(body, sdf::unite(sdf::polygon(p, wings), sdf::polygon(p, tail)));
}

// The point turned about the icon's middle, so the plane climbs to the upper right.
Vec2 turned(Vec2 p, float i_Degrees) {
    float a = i_Degrees * 3.14159265f / 180.0f;
    Vec2 d = p - Vec2(0.5f);
    return Vec2(0.5f) + Vec2(d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a));
}

// Alpha is the larger of the two, not the blend, so a faint layer can't thin an opaque pixel: the
// 0.35 shadow over sky of alpha 1 would blend to about 0.77, but stays 1.
Vec4 over(Vec4 i_Top, float i_Coverage, Vec4 i_Under) {
    float a = i_Top.a * i_Coverage;
    Vec4 out = i_Top * a + i_Under * (1.0f - a);
    out.a = std::max(i_Under.a, a);
    return out;
}

} // namespace

engine::Image drawAppIcon(int i_Size) {
    engine::Image image(i_Size, i_Size);
    const float pixel = 1.0f / float(i_Size);
    for (int y = 0; y < i_Size; ++y) {
        for (int x = 0; x < i_Size; ++x) {
            Vec2 p((float(x) + 0.5f) * pixel, (float(y) + 0.5f) * pixel); // y down
            Vec4 colour(0.0f);
            float square = sdf::roundedBox(p, Vec2(0.5f), Vec2(0.47f), 0.2f);
            Vec4 sky = k_SkyTop + (k_SkyLow - k_SkyTop) * p.y;
            sky.a = 1.0f;
            colour = over(sky, sdf::coverage(square, pixel), colour);
            float sun = sdf::intersect(sdf::circle(p, Vec2(0.3f, 0.74f), 0.2f), square);
            colour = over(k_Sun, sdf::coverage(sun, pixel), colour);
            // Turning the sample point by -40 degrees turns the drawn plane by +40, clockwise on
            // screen because y runs down: the nose at (0.5, 0.2) shows near (0.69, 0.27).
            Vec2 q = turned(p, -40.0f);
            float shadow = sdf::intersect(plane(q - Vec2(0.0f, -0.025f) - Vec2(0.02f, 0.0f)), square);
            // Adding to a distance that is negative inside shrinks the shadow by 0.01, and the
            // width of six pixels instead of one softens its edge.
            colour = over(k_Ink * Vec4(1, 1, 1, 0.35f), sdf::coverage(shadow + 0.01f, pixel * 6.0f), colour);
            colour = over(k_Plane, sdf::coverage(plane(q), pixel), colour);
            image.setPixel(x, y, colour);
        }
    }
    return image;
}

} // namespace glidepath

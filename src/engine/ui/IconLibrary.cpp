/*
 * Draws the icons from code as coloured signed-distance shapes and hands them out as textures. get
 * looks up the icon and size in a shared cache; on a miss it creates a texture whose painter calls
 * rasterise, which takes the shapes from layersOf, samples them at each pixel centre and blends
 * them. Shapes are described in a square from -1 to 1 with y up and negative distances inside, so
 * one description serves every pixel size.
 */
#include "engine/ui/IconLibrary.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "engine/ui/SignedDistance.h"

namespace engine {

namespace {

using Shape = std::function<float(Vec2)>;

// One flat-coloured shape. In a list of layers the first lies at the bottom and later ones cover
// it.
struct Layer {
    Color color;
    Shape shape;
};

const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Color kOutline{0.12f, 0.12f, 0.16f, 1.0f};

// White shape over a dark rim, so a tinted icon reads on light and dark backgrounds alike.
std::vector<Layer> outlined(Shape shape, float rim = 0.07f) {
    // Subtracting from a distance moves the edge outwards, here by rim. The lambda copies shape
    // and rim because the layers are used after this call has returned.
    return {{kOutline, [shape, rim](Vec2 p) { return shape(p) - rim; }}, {kWhite, shape}};
}

float star(Vec2 p, float outer, float inner) {
    std::array<Vec2, 10> corners;
    for (int i = 0; i < 10; ++i) {
        // Corners are 36 degrees apart starting at 90, so the first outer point faces straight up
        // and the next corner, at 126 degrees, is an inner one.
        float a = (90.0f + 36.0f * float(i)) * kDeg2Rad;
        float r = i % 2 == 0 ? outer : inner;
        corners[std::size_t(i)] = Vec2(std::cos(a), std::sin(a)) * r;
    }
    return sdf::polygon(p, corners);
}

std::vector<Layer> layersOf(Icon icon) {
    using namespace sdf;
    switch (icon) {
    case Icon::Coin:
        // From back to front: a dark disc, a lighter one that leaves a rim of 0.95 - 0.76 = 0.19,
        // an upright bar and a translucent highlight.
        return {{{0.80f, 0.52f, 0.08f, 1.0f}, [](Vec2 p) { return circle(p, Vec2(0.0f), 0.95f); }},
                {{1.00f, 0.80f, 0.20f, 1.0f}, [](Vec2 p) { return circle(p, Vec2(0.0f), 0.76f); }},
                {{0.86f, 0.58f, 0.10f, 1.0f},
                 [](Vec2 p) { return roundedBox(p, Vec2(0.0f), Vec2(0.16f, 0.46f), 0.12f); }},
                {{1.0f, 0.95f, 0.70f, 0.8f},
                 [](Vec2 p) { return arc(p, Vec2(0.0f), 0.62f, 0.07f, 135.0f, 30.0f); }}};
    case Icon::Star:
        // The same star grown by 0.06 and shrunk by 0.04, which leaves a darker border about 0.1
        // wide.
        return {{{0.85f, 0.55f, 0.05f, 1.0f}, [](Vec2 p) { return star(p, 0.9f, 0.38f) - 0.06f; }},
                {{1.00f, 0.84f, 0.22f, 1.0f}, [](Vec2 p) { return star(p, 0.9f, 0.38f) + 0.04f; }}};
    case Icon::FuelDrop: {
        // A circle with the two tangents from the tip.
        Shape drop = [](Vec2 p) {
            const Vec2 tip(0.0f, 0.95f), centre(0.0f, -0.3f);
            const float r = 0.62f;
            // The angle at the centre between the direction to the tip and each tangent point.
            // Here r / distance is 0.62 / 1.25 = 0.496, so phi is about 60 degrees and t1 lands
            // near (0.54, 0.01). The tip must stay outside the circle, or acos has no answer.
            float phi = std::acos(r / glm::length(tip - centre));
            Vec2 t1 = centre + r * Vec2(std::sin(phi), std::cos(phi));
            Vec2 t2 = centre + r * Vec2(-std::sin(phi), std::cos(phi));
            const Vec2 tri[3] = {tip, t1, t2};
            return unite(circle(p, centre, r), polygon(p, tri));
        };
        return {{{0.70f, 0.22f, 0.05f, 1.0f}, [drop](Vec2 p) { return drop(p) - 0.05f; }},
                {{0.98f, 0.48f, 0.12f, 1.0f}, [drop](Vec2 p) { return drop(p) + 0.02f; }},
                {{1.0f, 0.85f, 0.65f, 0.7f},
                 [](Vec2 p) { return arc(p, Vec2(0.0f, -0.3f), 0.38f, 0.09f, 200.0f, 35.0f); }}};
    }
    case Icon::Arrow:
        return outlined([](Vec2 p) {
            const Vec2 head[3] = {Vec2(0.1f, 0.62f), Vec2(0.88f, 0.0f), Vec2(0.1f, -0.62f)};
            // The shaft reaches x = 0.2 while the head begins at 0.1; the overlap keeps the two
            // joined.
            return unite(roundedBox(p, Vec2(-0.3f, 0.0f), Vec2(0.5f, 0.17f), 0.06f), polygon(p, head));
        });
    case Icon::HandPointer:
        return outlined([](Vec2 p) {
            // The raised finger comes first; the palm, two bent fingers and the thumb are then
            // merged into it one at a time.
            float d = segment(p, Vec2(-0.1f, 0.15f), Vec2(-0.1f, 0.78f), 0.15f);
            d = unite(d, roundedBox(p, Vec2(0.08f, -0.38f), Vec2(0.46f, 0.44f), 0.2f));
            d = unite(d, segment(p, Vec2(0.18f, 0.02f), Vec2(0.18f, -0.1f), 0.14f));
            d = unite(d, segment(p, Vec2(0.42f, -0.02f), Vec2(0.42f, -0.14f), 0.13f));
            d = unite(d, segment(p, Vec2(-0.3f, -0.3f), Vec2(-0.6f, 0.02f), 0.13f));
            return d;
        });
    case Icon::Gear:
        return outlined([](Vec2 p) {
            const float sector = 360.0f / 8.0f;
            // Folds every direction into the sector around angle 0, from -22.5 to 22.5 degrees, so
            // the single box below appears as eight teeth. A point at 100 degrees, for instance,
            // is measured as if it were at 10.
            float a = std::remainder(std::atan2(p.y, p.x) * kRad2Deg, sector) * kDeg2Rad;
            Vec2 q = glm::length(p) * Vec2(std::cos(a), std::sin(a));
            float d = unite(circle(p, Vec2(0.0f), 0.62f),
                            roundedBox(q, Vec2(0.74f, 0.0f), Vec2(0.18f, 0.15f), 0.05f));
            // The hole is cut after the teeth and the disc are joined, so it goes through both.
            return subtract(d, circle(p, Vec2(0.0f), 0.26f));
        });
    case Icon::Speaker:
        return outlined([](Vec2 p) {
            const Vec2 cone[4] = {Vec2(-0.5f, 0.24f), Vec2(-0.08f, 0.6f), Vec2(-0.08f, -0.6f),
                                  Vec2(-0.5f, -0.24f)};
            float d = unite(roundedBox(p, Vec2(-0.62f, 0.0f), Vec2(0.18f, 0.24f), 0.04f), polygon(p, cone));
            d = unite(d, arc(p, Vec2(-0.08f, 0.0f), 0.36f, 0.12f, 0.0f, 48.0f));
            return unite(d, arc(p, Vec2(-0.08f, 0.0f), 0.68f, 0.12f, 0.0f, 48.0f));
        });
    case Icon::Note:
        return outlined([](Vec2 p) {
            const Vec2 beam[4] = {Vec2(-0.3f, 0.48f), Vec2(0.74f, 0.64f), Vec2(0.74f, 0.88f),
                                  Vec2(-0.3f, 0.72f)};
            float d = unite(circle(p, Vec2(-0.48f, -0.56f), 0.24f), circle(p, Vec2(0.5f, -0.4f), 0.24f));
            // Each stem ends inside the slanted beam, so no gap shows at the top.
            d = unite(d, segment(p, Vec2(-0.28f, -0.56f), Vec2(-0.28f, 0.62f), 0.06f));
            d = unite(d, segment(p, Vec2(0.7f, -0.4f), Vec2(0.7f, 0.78f), 0.06f));
            return unite(d, polygon(p, beam));
        });
    case Icon::Vibration:
        return outlined([](Vec2 p) {
            // Taking the smaller box out of the larger leaves a frame 0.12 thick at the sides and
            // 0.14 at the top and bottom.
            float d = subtract(roundedBox(p, Vec2(0.0f), Vec2(0.34f, 0.62f), 0.12f),
                               roundedBox(p, Vec2(0.0f), Vec2(0.22f, 0.48f), 0.05f));
            for (float side : {-1.0f, 1.0f}) {
                // Given for the right side; multiplying x by side mirrors it to the left. Four
                // points make three strokes, hence the loop to 3.
                const Vec2 zig[4] = {Vec2(0.55f, 0.36f), Vec2(0.72f, 0.12f), Vec2(0.55f, -0.12f),
                                     Vec2(0.72f, -0.36f)};
                for (int i = 0; i < 3; ++i)
                    d = unite(d, segment(p, zig[i] * Vec2(side, 1.0f), zig[i + 1] * Vec2(side, 1.0f), 0.05f));
            }
            return d;
        });
    case Icon::Close:
        return outlined([](Vec2 p) {
            return unite(segment(p, Vec2(-0.58f), Vec2(0.58f), 0.15f),
                         segment(p, Vec2(-0.58f, 0.58f), Vec2(0.58f, -0.58f), 0.15f));
        });
    case Icon::Play:
        return outlined([](Vec2 p) {
            const Vec2 tri[3] = {Vec2(-0.4f, 0.62f), Vec2(0.66f, 0.0f), Vec2(-0.4f, -0.62f)};
            // Growing the triangle by 0.08 also rounds its corners.
            return polygon(p, tri) - 0.08f;
        });
    case Icon::Lock:
        return outlined([](Vec2 p) {
            float d = roundedBox(p, Vec2(0.0f, -0.32f), Vec2(0.62f, 0.5f), 0.12f);
            d = unite(d, arc(p, Vec2(0.0f, 0.22f), 0.4f, 0.16f, 90.0f, 90.0f));
            // The legs carry on from the ends of the arc at x = -0.4 and 0.4 down to y = 0, below
            // the body's top edge at 0.18, so the shackle meets the body.
            d = unite(d, segment(p, Vec2(-0.4f, 0.22f), Vec2(-0.4f, 0.0f), 0.08f));
            d = unite(d, segment(p, Vec2(0.4f, 0.22f), Vec2(0.4f, 0.0f), 0.08f));
            float keyhole = unite(circle(p, Vec2(0.0f, -0.22f), 0.13f),
                                  segment(p, Vec2(0.0f, -0.22f), Vec2(0.0f, -0.52f), 0.06f));
            return subtract(d, keyhole);
        });
    }
    // A value without a case has no layers, and rasterise then gives a fully transparent image.
    return {};
}

Image rasterise(Icon icon, int n) {
    Image image(n, n);
    std::vector<Layer> layers = layersOf(icon);
    const float pixel = 2.0f / float(n); // one pixel in shape units ([-1, 1] across)
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Samples pixel centres and flips y, since rows run down the image while shapes have y
            // up. With n = 4 a pixel is 0.5 wide and the first one is sampled at (-0.75, 0.75).
            Vec2 p((float(x) + 0.5f) * pixel - 1.0f, 1.0f - (float(y) + 0.5f) * pixel);
            Vec3 rgb(0.0f);
            float a = 0.0f;
            for (const Layer& layer : layers) {
                float la = layer.color.a * sdf::coverage(layer.shape(p), pixel);
                // Besides saving work, this keeps outA above zero for the division below.
                if (la <= 0.0f) continue;
                // Straight-alpha "over".
                float outA = la + a * (1.0f - la);
                // The old colour is weighted by its own alpha and by what the new layer lets
                // through. White at half coverage over an opaque outline gives outA = 0.5 + 1 *
                // 0.5 = 1 and a red of 0.5 + 0.12 * 0.5 = 0.56.
                rgb = (Vec3(layer.color) * la + rgb * a * (1.0f - la)) / outA;
                a = outA;
            }
            // Four bytes per pixel, row by row from the top; the index is worked out in size_t to
            // avoid int overflow.
            std::uint8_t* px = &image.rgba[(std::size_t(y) * std::size_t(n) + std::size_t(x)) * 4];
            for (int c = 0; c < 3; ++c)
                px[c] = std::uint8_t(std::lround(std::clamp(rgb[c], 0.0f, 1.0f) * 255.0f));
            px[3] = std::uint8_t(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
        }
    }
    return image;
}

// A function-local static is built on first use, so it is ready even for a call made during static
// initialisation. Each size of an icon has its own entry.
std::map<std::pair<Icon, int>, UiTexture>& cache() {
    static std::map<std::pair<Icon, int>, UiTexture> c;
    return c;
}

} // namespace

UiTexture IconLibrary::get(Icon icon, int pixels) {
    // Done before the key is made, so requests for 0 or a negative size share the entry for 1.
    pixels = std::max(1, pixels);
    auto& c = cache();
    auto key = std::make_pair(icon, pixels);
    auto it = c.find(key);
    if (it != c.end()) return it->second;
    // Drawn when first shown or read: a headless run never rasterises its icons.
    UiTexture texture = Texture::painted(pixels, pixels, [icon, pixels] { return rasterise(icon, pixels); });
    // Clamping keeps filtering at the border from picking up texels of the opposite edge.
    texture->wrap = TextureWrap::Clamp;
    return c.emplace(key, std::move(texture)).first->second;
}

// The views point at string literals, so they stay valid for the whole run.
std::string_view IconLibrary::name(Icon icon) {
    switch (icon) {
    case Icon::Coin:
        return "coin";
    case Icon::Star:
        return "star";
    case Icon::FuelDrop:
        return "fuel_drop";
    case Icon::Arrow:
        return "arrow";
    case Icon::HandPointer:
        return "hand_pointer";
    case Icon::Gear:
        return "gear";
    case Icon::Speaker:
        return "speaker";
    case Icon::Note:
        return "note";
    case Icon::Vibration:
        return "vibration";
    case Icon::Close:
        return "close";
    case Icon::Play:
        return "play";
    case Icon::Lock:
        return "lock";
    }
    return "";
}

// After this, get creates a new texture even for an icon and size it has handed out before.
void IconLibrary::clearCache() {
    cache().clear();
}

} // namespace engine

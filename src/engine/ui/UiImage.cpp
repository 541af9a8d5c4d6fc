/*
 * Turns an image's rectangle and fill settings into textured triangles. populate() emits a simple
 * image as one quad; for a filled one it asks fillShape() for the visible polygons, maps each
 * corner back to the sprite's uvs and emits them as fans. Cutting the shape and the picture by the
 * same positions means a partial fill hides part of the sprite and never squeezes it.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/IconLibrary.h"

namespace engine {

void UiImage::setIcon(Icon icon, int pixels) {
    m_sprite = Sprite(IconLibrary::get(icon, pixels));
}

namespace {

std::vector<Vec2> rectCorners(const Rect& r) {
    return {r.min(), Vec2(r.min().x, r.max().y), r.max(), Vec2(r.max().x, r.min().y)};
}

// The point where a ray from the centre of the square [-1, 1]^2 at this angle leaves it.
Vec2 squareBoundary(float degrees) {
    // Dividing by the larger component pushes the direction out to the edge: 30 degrees gives
    // (0.866, 0.5), then (1, 0.577). That component is at least 0.707, so the division is never by
    // zero.
    Vec2 d(std::cos(degrees * kDeg2Rad), std::sin(degrees * kDeg2Rad));
    return d / std::max(std::abs(d.x), std::abs(d.y));
}

std::vector<Vec2> radialShape(const Rect& rect, UiImage::FillOrigin origin, bool clockwise, float amount) {
    float start = 0.0f; // counter-clockwise from +x, y up
    switch (origin) {
    case UiImage::FillOrigin::Bottom:
        start = -90.0f;
        break;
    case UiImage::FillOrigin::Right:
        start = 0.0f;
        break;
    case UiImage::FillOrigin::Top:
        start = 90.0f;
        break;
    case UiImage::FillOrigin::Left:
        start = 180.0f;
        break;
    }
    float sign = clockwise ? -1.0f : 1.0f;
    float sweep = amount * 360.0f;
    // The centre comes first because the fan pivots on it; a sector of more than half a turn is
    // not convex and would fill wrongly from another corner.
    std::vector<Vec2> square{Vec2(0.0f), squareBoundary(start)};
    // Corners of the square passed on the way, in sweep order.
    std::vector<float> passed;
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        // Degrees from the start to this corner along the sweep; the 720 keeps fmod's input
        // positive. Clockwise from Bottom, corner 225 gives -315 + 720 = 405, so 45.
        float offset = std::fmod((corner - start) * sign + 720.0f, 360.0f);
        if (offset > 0.0f && offset < sweep) passed.push_back(offset);
    }
    // The loop meets corners in counter-clockwise order from 45 degrees, which is not the sweep's
    // order, and an unsorted outline would cross itself.
    std::sort(passed.begin(), passed.end());
    for (float offset : passed)
        square.push_back(squareBoundary(start + sign * offset));
    square.push_back(squareBoundary(start + sign * sweep));
    std::vector<Vec2> out;
    for (const Vec2& q : square)
        out.push_back(rect.center() + q * rect.size * 0.5f);
    return out;
}

} // namespace

std::vector<std::vector<Vec2>> UiImage::fillShape(const Rect& rect, FillMethod method, FillOrigin origin,
                                                  bool clockwise, float amount) {
    amount = clamp01(amount);
    if (amount <= 0.0f) return {};
    // A full sweep would start and end on the same point, so a whole image is a plain rectangle.
    if (amount >= 1.0f) return {rectCorners(rect)};
    Rect part = rect;
    switch (method) {
    case FillMethod::Horizontal:
        part.size.x *= amount;
        // Keeps the right edge fixed: at width 200 and amount 0.25 the part is 50 wide and starts
        // 150 further right.
        if (origin == FillOrigin::Right) part.position.x = rect.max().x - part.size.x;
        return {rectCorners(part)};
    case FillMethod::Vertical:
        part.size.y *= amount;
        if (origin == FillOrigin::Top) part.position.y = rect.max().y - part.size.y;
        return {rectCorners(part)};
    case FillMethod::Radial360:
        return {radialShape(rect, origin, clockwise, amount)};
    }
    return {};
}

void UiImage::populate(UiMeshBuilder& builder) {
    Rect r = rectTransform().rect();
    // An empty rectangle shows nothing, and its size is a divisor below.
    if (r.size.x <= 0.0f || r.size.y <= 0.0f) return;
    const UiTexture& texture = m_sprite ? m_sprite.texture : whiteUiTexture();
    Rect uv = m_sprite ? m_sprite.uv : Rect{Vec2(0.0f), Vec2(1.0f)};
    if (m_type == Type::Simple) {
        builder.quad(texture, r, uv, drawColor());
        return;
    }
    std::vector<Vec2> uvs;
    for (const std::vector<Vec2>& polygon :
         fillShape(r, m_fillMethod, m_fillOrigin, m_fillClockwise, m_fillAmount)) {
        uvs.clear();
        for (const Vec2& p : polygon) {
            Vec2 n = (p - r.position) / r.size; // 0..1 across the rectangle, y up
            uvs.push_back(Vec2(uv.position.x + n.x * uv.size.x, uv.position.y + (1.0f - n.y) * uv.size.y));
        }
        builder.fan(texture, polygon, uvs, drawColor());
    }
}

} // namespace engine

#pragma once

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned rectangle: position of its minimum corner and its size.
struct Rect {
    Vec2 position{0.0f};
    Vec2 size{0.0f};

    Vec2 min() const { return position; }
    Vec2 max() const { return position + size; }
    Vec2 center() const { return position + size * 0.5f; }
    float width() const { return size.x; }
    float height() const { return size.y; }
    bool contains(Vec2 p) const {
        return p.x >= position.x && p.y >= position.y && p.x <= position.x + size.x &&
               p.y <= position.y + size.y;
    }
    bool operator==(const Rect&) const = default;
};

using Color = Vec4; // RGBA, 0..1, straight (not premultiplied) alpha

} // namespace engine

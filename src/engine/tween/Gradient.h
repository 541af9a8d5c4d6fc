#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A colour ramp over [0, 1]: colour keys blended linearly, the end keys held beyond the ends.
class Gradient {
  public:
    struct Key {
        float time;  // 0..1
        Vec4 colour; // r, g, b, a
    };

    Gradient() = default;
    // Keys may come in any order; they are kept sorted by time (equal times keep their order).
    explicit Gradient(std::vector<Key> keys);

    // White when the gradient has no keys, like a fresh one in an editor.
    Vec4 evaluate(float t) const;
    const std::vector<Key>& keys() const { return m_keys; }

  private:
    std::vector<Key> m_keys;
};

} // namespace engine

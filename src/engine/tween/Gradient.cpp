/*
 * Sorts the colour keys once at construction, so evaluate() can find the surrounding pair by
 * binary search.
 */
#include "engine/tween/Gradient.h"

#include <algorithm>

namespace engine {

Gradient::Gradient(std::vector<Key> keys) : m_keys(std::move(keys)) {
    std::stable_sort(m_keys.begin(), m_keys.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
}

Vec4 Gradient::evaluate(float t) const {
    if (m_keys.empty()) return Vec4(1.0f);
    if (t <= m_keys.front().time) return m_keys.front().colour;
    if (t >= m_keys.back().time) return m_keys.back().colour;
    // The end checks leave t strictly between the first and last times, so next has a key before
    // it and is never end(). Keys at 0.2 and 0.6 with t = 0.3 give f = 0.25.
    auto next = std::upper_bound(m_keys.begin(), m_keys.end(), t,
                                 [](float value, const Key& key) { return value < key.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    float span = b.time - a.time;
    float f = span > 0.0f ? (t - a.time) / span : 1.0f;
    return a.colour + (b.colour - a.colour) * f;
}

} // namespace engine

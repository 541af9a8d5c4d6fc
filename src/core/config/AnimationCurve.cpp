/*
 * Sorts a curve's keys once on construction, so that Evaluate can walk them in time order and
 * interpolate inside the first segment that reaches the asked time.
 */
#include "core/config/AnimationCurve.h"

#include <algorithm>

namespace QuarrixSDKSlim {

AnimationCurve::AnimationCurve(std::vector<Key> i_Keys) {
    if (i_Keys.empty()) return;
    // A stable sort keeps keys of equal time in their listed order, which decides the value on
    // each side of a jump.
    std::stable_sort(i_Keys.begin(), i_Keys.end(),
                     [](const Key& a, const Key& b) { return a.Time < b.Time; });
    m_Keys = std::make_shared<const std::vector<Key>>(std::move(i_Keys));
}

const std::vector<AnimationCurve::Key>& AnimationCurve::Keys() const {
    static const std::vector<Key> none;
    return m_Keys ? *m_Keys : none;
}

float AnimationCurve::Evaluate(float i_Time) const {
    if (!m_Keys) return 0.0f;
    const std::vector<Key>& keys = *m_Keys;
    if (i_Time <= keys.front().Time) return keys.front().Value;
    if (i_Time >= keys.back().Time) return keys.back().Value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        if (i_Time > b.Time) continue;
        const float span = b.Time - a.Time;
        if (span <= 0.0f) return b.Value;
        // With keys (0, 0) and (2, 10), time 0.5 gives 0 + 10 * (0.5 / 2) = 2.5.
        return a.Value + (b.Value - a.Value) * ((i_Time - a.Time) / span);
    }
    return keys.back().Value;
}

} // namespace QuarrixSDKSlim

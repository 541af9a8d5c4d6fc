#include "core/config/AnimationCurve.h"

#include <algorithm>

namespace QuarrixSDKSlim {

AnimationCurve::AnimationCurve(std::vector<Key> i_Keys) : m_Keys(std::move(i_Keys)) {
    std::stable_sort(m_Keys.begin(), m_Keys.end(),
                     [](const Key& a, const Key& b) { return a.Time < b.Time; });
}

float AnimationCurve::Evaluate(float i_Time) const {
    if (m_Keys.empty()) return 0.0f;
    if (i_Time <= m_Keys.front().Time) return m_Keys.front().Value;
    if (i_Time >= m_Keys.back().Time) return m_Keys.back().Value;
    for (std::size_t i = 1; i < m_Keys.size(); ++i) {
        const Key& a = m_Keys[i - 1];
        const Key& b = m_Keys[i];
        if (i_Time > b.Time) continue;
        const float span = b.Time - a.Time;
        if (span <= 0.0f) return b.Value;
        return a.Value + (b.Value - a.Value) * ((i_Time - a.Time) / span);
    }
    return m_Keys.back().Value;
}

} // namespace QuarrixSDKSlim

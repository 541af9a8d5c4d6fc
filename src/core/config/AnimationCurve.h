#pragma once

#include <vector>

namespace QuarrixSDKSlim {

// A curve of keys (time, value), linear between keys and flat beyond the first and last key.
// An empty curve reads 0.
class AnimationCurve {
  public:
    struct Key {
        float Time = 0.0f;
        float Value = 0.0f;
    };

    AnimationCurve() = default;
    // Keys are sorted by time here, so authors may list them in any order.
    explicit AnimationCurve(std::vector<Key> i_Keys);

    float Evaluate(float i_Time) const;
    const std::vector<Key>& Keys() const { return m_Keys; }
    bool Empty() const { return m_Keys.empty(); }

  private:
    std::vector<Key> m_Keys;
};

} // namespace QuarrixSDKSlim

#pragma once

#include <memory>
#include <vector>

namespace QuarrixSDKSlim {

// A curve of keys (time, value), linear between keys and flat beyond the first and last key.
// An empty curve reads 0. The keys never change once made, so copies share them: settings that
// carry a curve are copied into every flight without touching the heap.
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
    const std::vector<Key>& Keys() const;
    bool Empty() const { return !m_Keys; }

  private:
    // Null for no keys.
    std::shared_ptr<const std::vector<Key>> m_Keys;
};

} // namespace QuarrixSDKSlim

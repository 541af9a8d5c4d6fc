#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>

#include "core/config/HapticTypes.h"

namespace QuarrixSDKSlim {

// One motor burst of a haptic pattern: the strength of the low- and high-frequency motors in
// [0, 1], how long it lasts, and the pause before it (after the previous burst ends).
struct HapticPulse {
    float LowFrequency = 0.0f;
    float HighFrequency = 0.0f;
    int DurationMs = 0;
    int DelayBeforeMs = 0;
};

// The bursts of one pattern, held in place: a pattern is a handful of bursts and is made every
// time a haptic plays.
class HapticPulses {
  public:
    static constexpr std::size_t k_Capacity = 4;

    HapticPulses() = default;
    // Bursts past the capacity are dropped.
    HapticPulses(std::initializer_list<HapticPulse> i_Pulses) {
        for (const HapticPulse& pulse : i_Pulses)
            if (m_Count < k_Capacity) m_Items[m_Count++] = pulse;
    }

    std::size_t size() const { return m_Count; }
    bool empty() const { return m_Count == 0; }
    const HapticPulse& front() const { return m_Items[0]; }
    const HapticPulse& operator[](std::size_t i_Index) const { return m_Items[i_Index]; }
    const HapticPulse* begin() const { return m_Items.data(); }
    const HapticPulse* end() const { return m_Items.data() + m_Count; }
    void clear() { m_Count = 0; }
    void popFront() {
        if (m_Count == 0) return;
        for (std::size_t i = 1; i < m_Count; ++i)
            m_Items[i - 1] = m_Items[i];
        --m_Count;
    }

  private:
    std::array<HapticPulse, k_Capacity> m_Items{};
    std::size_t m_Count = 0;
};

// What each feedback kind feels like on a rumble motor pair. Impacts are single bursts of
// rising weight; the notifications (success, warning, failure) are two or three bursts so they
// read as messages rather than knocks.
struct HapticPattern {
    HapticPulses Pulses;

    static HapticPattern For(HapticTypes i_Type);
    // The plain device vibration that stands in when a device has no pattern support.
    static HapticPattern RegularVibration();

    int TotalDurationMs() const;
};

} // namespace QuarrixSDKSlim

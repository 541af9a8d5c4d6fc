#pragma once

#include "engine/core/Math.h"

namespace QuarrixSDKSlim {

// The display's size in pixels and in physical units, so drags can be measured in centimetres.
struct ScreenData {
    engine::Vec2 m_OriginalRes{0.0f};
    float m_OriginalDPI = 0.0f;
    engine::Vec2 m_FinalRes{0.0f};
    float FinalDPI = 0.0f;
    engine::Vec2 m_ScreenSizeInch{0.0f};
    engine::Vec2 m_ScreenSizeCm{0.0f};
    engine::Vec2 m_ScalingVector{1.0f};
    float Scaling = 1.0f;

    // The density assumed when the platform reports none (headless runs, displays without a size).
    static constexpr float k_DefaultDPI = 320.0f;

    // Recomputes everything from the current screen; the flag is kept for callers and unused.
    void CalculateData(bool i_LogData);
    // Recomputes only when the screen size differs from the one last measured.
    void CalculateIfScreenChanges();
    // The screen's diagonal in inches, measured afresh.
    float ScreenDiagonalSizeInches();

    // The density of the display the window is on, as SDL reports it; 0 when there is none.
    static float ReportedDPI();
};

} // namespace QuarrixSDKSlim

#include "ui/menus/ScreenData.h"

#include "engine/render/Screen.h"

namespace QuarrixSDKSlim {

namespace {

engine::Vec2 currentScreenSize() {
    return {float(engine::Screen::width()), float(engine::Screen::height())};
}

} // namespace

float ScreenData::ReportedDPI() {
    // The desktop window does not know the monitor's physical density.
    return 0.0f;
}

void ScreenData::CalculateData(bool) {
    m_OriginalRes = currentScreenSize();
    m_OriginalDPI = ReportedDPI();
    m_ScalingVector = engine::Vec2(1.0f);
    Scaling = (m_ScalingVector.x + m_ScalingVector.y) * 0.5f;
    m_FinalRes = m_ScalingVector * m_OriginalRes;
    FinalDPI = m_OriginalDPI != 0.0f ? m_OriginalDPI * Scaling : k_DefaultDPI;
    m_ScreenSizeInch = m_FinalRes / FinalDPI * m_ScalingVector;
    m_ScreenSizeCm = m_ScreenSizeInch * 2.54f;
}

void ScreenData::CalculateIfScreenChanges() {
    engine::Vec2 d = currentScreenSize() - m_OriginalRes;
    if (d.x * d.x + d.y * d.y < 1e-10f) return;
    CalculateData(false);
}

float ScreenData::ScreenDiagonalSizeInches() {
    CalculateData(false);
    return glm::length(m_ScreenSizeInch);
}

} // namespace QuarrixSDKSlim

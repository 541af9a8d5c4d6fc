#include "ui/menus/ScreenData.h"

#include <SDL.h>

#include <cstring>

#include "engine/render/Screen.h"

namespace QuarrixSDKSlim {

namespace {

engine::Vec2 currentScreenSize() {
    return {float(engine::Screen::width()), float(engine::Screen::height())};
}

} // namespace

float ScreenData::ReportedDPI() {
    // Only a window on a real display has a density. Headless runs (no video, or SDL's offscreen
    // or dummy driver) report none, so they measure drags the same way on every machine.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return 0.0f;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) return 0.0f;
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    float diagonal = 0.0f;
    if (SDL_GetDisplayDPI(display < 0 ? 0 : display, &diagonal, nullptr, nullptr) != 0) return 0.0f;
    return diagonal > 0.0f ? diagonal : 0.0f;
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

/*
 * Averages the frame rate over short windows and shows it on a label and a coloured dot. update()
 * adds up time and frames until a window is full, then Refresh() writes the result and starts the
 * next one. Enabling the component also starts a fresh window, so a partial one is not carried
 * over.
 */
#include "devtools/FpsCounter.h"

#include <array>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"

namespace QuarrixSDKSlim {

namespace {

constexpr engine::Color k_Good{0.30f, 0.85f, 0.45f, 1.0f};
constexpr engine::Color k_Fair{1.0f, 0.70f, 0.20f, 1.0f};
constexpr engine::Color k_Poor{0.95f, 0.33f, 0.33f, 1.0f};

// 812, 3.4k, 1.2M: the counter is read at a glance.
std::string shortCount(long long i_Value) {
    std::array<char, 32> text{};
    // Counts below 1000 stay exact; above that one decimal is kept, so 3449 becomes 3.4k.
    if (i_Value < 1000)
        std::snprintf(text.data(), text.size(), "%lld", i_Value);
    else if (i_Value < 1000000)
        std::snprintf(text.data(), text.size(), "%.1fk", double(i_Value) / 1e3);
    else
        std::snprintf(text.data(), text.size(), "%.1fM", double(i_Value) / 1e6);
    return text.data();
}

} // namespace

std::string FpsCounter::Describe(float i_FramesPerSecond, float i_FrameMilliseconds, int i_DrawCalls,
                                 long long i_Triangles) {
    std::array<char, 96> text{};
    std::snprintf(text.data(), text.size(), "%.0f FPS  %.1f ms\n%d draws  %s tris", double(i_FramesPerSecond),
                  double(i_FrameMilliseconds), i_DrawCalls, shortCount(i_Triangles).c_str());
    return text.data();
}

engine::Color FpsCounter::HealthColor(float i_FramesPerSecond) {
    // Both limits belong to the better colour: exactly 50 is still green and exactly 30 still
    // amber.
    if (i_FramesPerSecond >= k_GoodFPS) return k_Good;
    if (i_FramesPerSecond >= k_PoorFPS) return k_Fair;
    return k_Poor;
}

void FpsCounter::onEnable() {
    Behaviour::onEnable();
    m_Elapsed = 0.0;
    m_Frames = 0;
    if (Label) Label->setText(Describe(0.0f, 0.0f, 0, 0));
    if (Indicator) Indicator->setColor(HealthColor(0.0f));
}

void FpsCounter::update() {
    Behaviour::update();
    // Real time: a paused or slowed game still shows how fast it draws.
    m_Elapsed += engine::Time::unscaledDeltaTime();
    ++m_Frames;
    if (m_Elapsed >= k_RefreshSeconds) Refresh();
}

void FpsCounter::Refresh() {
    // 30 frames in 0.5 s give 60 FPS and 500 / 30 = 16.7 ms. Neither divisor can be zero here,
    // because update() counts the frame and waits for k_RefreshSeconds first.
    const float fps = float(m_Frames / m_Elapsed);
    const float milliseconds = float(m_Elapsed * 1000.0 / m_Frames);
    const engine::FrameStats& frame = engine::FrameStats::last();
    if (Label) Label->setText(Describe(fps, milliseconds, frame.drawCalls, frame.triangles));
    if (Indicator) Indicator->setColor(HealthColor(fps));
    m_Elapsed = 0.0;
    m_Frames = 0;
}

} // namespace QuarrixSDKSlim

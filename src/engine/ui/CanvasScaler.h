#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Sets the scale factor of the canvas on its object from the window size.
//
// ScaleWithScreenSize compares the window with the reference resolution (1080x1920, the portrait
// layout the screens are authored for) and blends the width ratio and the height ratio in log
// space: factor = 2 ^ lerp(log2(w / refW), log2(h / refH), match). With match 0 the width decides,
// with 1 the height, with the default 0.5 both count equally, so a window wider or taller than
// 9:16 shrinks the layout by the geometric mean of the two ratios. A 540x960 window gives 0.5.
class CanvasScaler : public Cloneable<CanvasScaler, Component> {
  public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    static constexpr Vec2 kReferenceResolution{1080.0f, 1920.0f};

    ScaleMode scaleMode() const { return m_mode; }
    void setScaleMode(ScaleMode mode) { m_mode = mode; }
    Vec2 referenceResolution() const { return m_reference; }
    void setReferenceResolution(Vec2 r) { m_reference = r; }
    float matchWidthOrHeight() const { return m_match; }
    void setMatchWidthOrHeight(float match) { m_match = clamp01(match); }
    // The factor used by ConstantPixelSize.
    float constantScaleFactor() const { return m_constant; }
    void setConstantScaleFactor(float f) { m_constant = f; }

    float scaleFactorFor(Vec2 windowSize) const {
        if (m_mode == ScaleMode::ConstantPixelSize) return m_constant;
        // Canvases ask every frame: the last answer holds while what it was worked out from does.
        if (windowSize == m_lastWindow && m_reference == m_lastReference && m_match == m_lastMatch)
            return m_lastFactor;
        return workOutFactor(windowSize);
    }

  private:
    float workOutFactor(Vec2 windowSize) const;

    ScaleMode m_mode = ScaleMode::ScaleWithScreenSize;
    Vec2 m_reference = kReferenceResolution;
    float m_match = 0.5f;
    float m_constant = 1.0f;
    // The last answer worked out and what from (kept only for a valid reference and window).
    mutable Vec2 m_lastWindow{0.0f};
    mutable Vec2 m_lastReference{0.0f};
    mutable float m_lastMatch = -1.0f;
    mutable float m_lastFactor = 1.0f;
};

} // namespace engine

/*
 * Computes a canvas scale from the window and reference sizes and stores it with its inputs, so
 * scaleFactorFor can reuse it.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace engine {

float CanvasScaler::workOutFactor(Vec2 windowSize) const {
    // A zero size would break the division or log2; the stored answer stays as it was.
    if (m_reference.x <= 0.0f || m_reference.y <= 0.0f || windowSize.x <= 0.0f || windowSize.y <= 0.0f)
        return 1.0f;
    float logWidth = std::log2(windowSize.x / m_reference.x);
    float logHeight = std::log2(windowSize.y / m_reference.y);
    m_lastWindow = windowSize;
    m_lastReference = m_reference;
    m_lastMatch = m_match;
    m_lastFactor = std::exp2(lerpUnclamped(logWidth, logHeight, m_match));
    return m_lastFactor;
}

} // namespace engine

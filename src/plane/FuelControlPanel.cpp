/*
 * Reads the plane's fuel every frame and turns it into a percentage text, a colour and a warning
 * flag.
 */
#include "plane/FuelControlPanel.h"

#include <cmath>
#include <string>

#include "engine/render/Animator.h"
#include "engine/render/TextLabel3D.h"
#include "plane/PlaneMovement.h"

namespace glidepath {

void FuelControlPanel::update() {
    if (PlaneMovement::IsInstanceNull()) return;
    const PlaneMovement& plane = PlaneMovement::Instance();
    ShowFuel(plane.CurrentFuel(), plane.MaxFuel());
}

void FuelControlPanel::ShowFuel(float i_Fuel, float i_MaxFuel) {
    // A level without a tank reads as empty rather than dividing by zero.
    const float share = i_MaxFuel > 0.0f ? i_Fuel / i_MaxFuel : 0.0f;
    const float percent = share * 100.0f;
    if (m_FuelText) {
        // Truncated, not rounded: 99.9 reads as 99%, so 100% appears only on a full tank.
        m_FuelText->text = std::to_string(static_cast<int>(std::trunc(percent))) + "%";
        m_FuelText->colour = glm::mix(k_EmptyColour, k_FullColour, engine::clamp01(share));
    }
    // Compares the unrounded percentage: with a threshold of 30, 29.9 warns and exactly 30 does
    // not.
    if (m_WarningAnim) m_WarningAnim->setBool(k_WarningParameter, percent < m_MinFuelToIndicate);
}

} // namespace glidepath

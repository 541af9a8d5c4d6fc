#pragma once

#include "core/Singleton.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class TextLabel3D;
} // namespace engine

namespace glidepath {

// The cockpit fuel gauge: the tank in whole percent, coloured from red (empty) to yellow (full),
// with a warning light that blinks while the tank is low.
class FuelControlPanel : public QuarrixSDKSlim::Singleton<FuelControlPanel> {
  public:
    inline static const engine::Vec4 k_EmptyColour{1.0f, 0.0f, 0.0f, 1.0f};
    inline static const engine::Vec4 k_FullColour{1.0f, 1.0f, 0.0f, 1.0f};
    // The warning animator's boolean.
    inline static const std::string k_WarningParameter = "Action";

    engine::Ref<engine::TextLabel3D> m_FuelText;
    engine::Ref<engine::Animator> m_WarningAnim;
    // Percent below which the warning runs.
    float m_MinFuelToIndicate = 30.0f;

    // Shows i_Fuel of i_MaxFuel (the frame update passes the plane's).
    void ShowFuel(float i_Fuel, float i_MaxFuel);

  protected:
    void update() override;
};

} // namespace glidepath

#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"

namespace engine {
class GameObject;
class MeshRenderer;
} // namespace engine

namespace glidepath {

// An optional 3D landing button in the cockpit view: idle and grey, inviting (a pulsing colour,
// cover open, press hint shown) once armed, lit when pressed.
class LandButton : public engine::Behaviour {
  public:
    inline static const char* const k_ButtonTag = "Button";
    // Local Euler angles of the cover, closed and open; the pulse's half period.
    inline static const engine::Vec3 k_CoverClosed{340.0f, 0.0f, 0.0f};
    inline static const engine::Vec3 k_CoverOpen{240.0f, 0.0f, 0.0f};
    static constexpr float k_PulseDuration = 0.3f;

    engine::Ref<engine::MeshRenderer> m_ButtonMesh;
    engine::Vec4 m_DisableColor{0.4f, 0.4f, 0.4f, 1.0f};
    engine::Vec4 m_EnableColor{0.2f, 0.9f, 0.3f, 1.0f};
    engine::Vec4 m_ButtonOnColor{1.0f, 0.8f, 0.1f, 1.0f};
    engine::Ref<engine::GameObject> m_PressText;
    engine::Ref<engine::GameObject> m_PressButtonContainer;
    float m_OpenSpeed = 0.5f;
    engine::RaycastHit hit;

    void ResetButton();
    void OpenLanding();
    void ButtonPressed();
    bool IsInLandingState() const { return m_IsInLandingState; }

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    void onGameReset();
    void onInputDown(engine::Vec2 i_ScreenPosition);
    void setColour(const engine::Vec4& i_Colour);
    void killPulse();

    bool m_IsInLandingState = false;
};

} // namespace glidepath

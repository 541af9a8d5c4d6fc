#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace glidepath {

// Bobs the tap-to-start hand up and down for as long as it is shown. The game reset stops every
// tween, so the bob starts again on each reset as well as on each showing.
class TapHintAnimation : public engine::Behaviour {
  public:
    // How far the hand rises, in canvas units, and how long one rise takes.
    float m_Height = 36.0f;
    float m_Duration = 0.45f;

    bool IsBobbing() const { return m_Bob.isActive(); }

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    void startBob();
    void stopBob();

    engine::Tween m_Bob;
    engine::Vec2 m_Rest{0.0f};
    bool m_HasRest = false;
};

} // namespace glidepath

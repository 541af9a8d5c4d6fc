#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace glidepath {

// A hazard that flies along its own heading while the player's plane is within range and the
// level is being played, by a fixed distance per physics step. A game reset puts it back where it
// was created. Meteors and other planes differ only in their authored speed and range.
class HeadingFlyer : public engine::Behaviour {
  protected:
    // Units per physics step, and the distance to the plane below which it flies.
    virtual float speedPerStep() const = 0;
    virtual float range() const = 0;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;

  private:
    void OnGameReset();

    engine::Vec3 m_StartPosition{0.0f};
    engine::Quat m_StartLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace glidepath

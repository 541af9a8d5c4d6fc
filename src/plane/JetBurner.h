#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
}

namespace glidepath {

class PlaneMovement;

// The exhaust of one plane model: the faster the plane, the longer its afterburner particles
// live, so the flame stretches with speed and outgrows itself in a boost. In flight it vanishes at
// the minimum flying speed; while refuelling or rolling out only at a standstill. Off before the
// level starts, after it ends and once the tank is dry. It writes late in the frame, so a level
// that ends in a frame puts the flame out in that same frame.
class JetBurner : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::ParticleSystem>> m_AfterBurner;
    // Particle lifetime at MaxFlyingSpeed, seconds.
    float m_MaxLifeTime = 30.0f;
    // The speed at which the exhaust vanishes; chosen from the plane's state every frame.
    float m_TargetMinSpeed = 0.0f;

    // The start lifetime last given to the particles.
    float LifeTime() const { return m_LifeTime; }

  protected:
    void lateUpdate() override;

  private:
    // The lifetime for the plane's state and speed, never below 0.
    float lifeTimeFor(const PlaneMovement& i_Plane);

    float m_LifeTime = 0.0f;
};

} // namespace glidepath

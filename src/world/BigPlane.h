#pragma once

#include "world/HeadingFlyer.h"

namespace glidepath {

// Another plane crossing the level: it flies along its own heading while the player's plane is
// within m_MaxDistance and the level is being played, by a fixed distance per physics step. A game
// reset puts it back where it was created.
class BigPlane : public HeadingFlyer {
  public:
    // Units per physics step.
    float m_PlaneSpeed = 0.0f;
    // It flies only while the player's plane is nearer than this.
    float m_MaxDistance = 100.0f;

  protected:
    float speedPerStep() const override { return m_PlaneSpeed; }
    float range() const override { return m_MaxDistance; }
};

} // namespace glidepath

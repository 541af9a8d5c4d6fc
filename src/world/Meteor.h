#pragma once

#include "world/HeadingFlyer.h"

namespace glidepath {

// A meteor that flies along its own heading while the plane is within m_MaxDistance and the level
// is being played, by a fixed distance per physics step. A game reset puts it back where it was
// created.
class Meteor : public HeadingFlyer {
  public:
    // Units per physics step.
    float m_Speed = 0.0f;
    // It flies only while the plane is nearer than this.
    float m_MaxDistance = 0.0f;

  protected:
    float speedPerStep() const override { return m_Speed; }
    float range() const override { return m_MaxDistance; }
};

} // namespace glidepath

#pragma once

#include "engine/core/Behaviour.h"

namespace glidepath {

// What the flyable area tells the plane; the plane's movement implements it.
class IPlaneInLimits {
  public:
    virtual ~IPlaneInLimits() = default;
    virtual void SetInLimits(bool i_InLimits) = 0;
};

// Marks the flyable area of a level (a trigger volume). Any collider staying inside sets the
// plane in limits, any collider leaving sets it out; the volume does not ask which collider.
class LevelLimit : public engine::Behaviour {
  protected:
    void onTriggerStay(engine::Collider&) override;
    void onTriggerExit(engine::Collider&) override;

  private:
    void setInLimits(bool i_InLimits);
};

} // namespace glidepath

#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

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
    IPlaneInLimits* plane();

    // The plane, found once and kept while it is alive and active (the game has one).
    engine::Ref<engine::Component> m_Plane;
    // Every collider in the volume stays each step: once the plane is told it is in limits, the
    // rest of that step has nothing to add, unless a volume told it otherwise meanwhile.
    std::uint64_t m_ToldFrame = 0;
    float m_ToldStepTime = -1.0f;
    std::uint64_t m_ToldOuts = 0;
    bool m_Told = false;
};

} // namespace glidepath

#include "world/StartPlatform.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "plane/PlaneMovement.h"

namespace glidepath {

// Turns the player's exit from the volume into a lift-off; in a state other than PlaneStart,
// leaving it does nothing.
void StartPlatform::onTriggerExit(engine::Collider& i_Other) {
    if (!i_Other.gameObject().compareTag(k_PlayerTag) || PlaneMovement::IsInstanceNull()) return;
    PlaneMovement& plane = PlaneMovement::Instance();
    if (plane.CurrentPlaneState() == ePlaneState::PlaneStart) plane.PlaneLiftOff();
}

} // namespace glidepath

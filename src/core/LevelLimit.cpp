#include "core/LevelLimit.h"

#include "engine/core/Scene.h"

namespace glidepath {

void LevelLimit::onTriggerStay(engine::Collider&) {
    setInLimits(true);
}

void LevelLimit::onTriggerExit(engine::Collider&) {
    setInLimits(false);
}

void LevelLimit::setInLimits(bool i_InLimits) {
    if (IPlaneInLimits* plane = scene().findObjectOfType<IPlaneInLimits>()) plane->SetInLimits(i_InLimits);
}

} // namespace glidepath

/*
 * Turns trigger callbacks into in-limits and out-of-limits calls on the plane, dropping repeats
 * within one physics step. The out counter is shared by all volumes, so one volume notices when
 * another has told the plane it is out.
 */
#include "core/LevelLimit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace glidepath {

namespace {
// How often any volume has told a plane it is out of limits.
std::uint64_t s_Outs = 0;
} // namespace

void LevelLimit::onTriggerStay(engine::Collider&) {
    setInLimits(true);
}

void LevelLimit::onTriggerExit(engine::Collider&) {
    setInLimits(false);
}

// An inactive or destroyed plane is searched for again; the result may be null.
IPlaneInLimits* LevelLimit::plane() {
    if (engine::Component* known = m_Plane.get(); known && known->gameObject().activeInHierarchy())
        return dynamic_cast<IPlaneInLimits*>(known);
    IPlaneInLimits* found = scene().findObjectOfType<IPlaneInLimits>();
    m_Plane = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(found));
    return found;
}

void LevelLimit::setInLimits(bool i_InLimits) {
    const std::uint64_t frame = engine::Time::frameCount();
    const float stepTime = engine::Time::fixedTime();
    // With three colliders inside, the first call tells the plane and the other two return here.
    // The step time is compared as well because one frame can hold several physics steps.
    if (i_InLimits && m_Told && frame == m_ToldFrame && stepTime == m_ToldStepTime && m_ToldOuts == s_Outs &&
        m_Plane && m_Plane->gameObject().activeInHierarchy())
        return;
    IPlaneInLimits* target = plane();
    if (!target) {
        m_Told = false;
        return;
    }
    target->SetInLimits(i_InLimits);
    if (!i_InLimits) ++s_Outs;
    m_Told = i_InLimits;
    m_ToldFrame = frame;
    m_ToldStepTime = stepTime;
    m_ToldOuts = s_Outs;
}

} // namespace glidepath

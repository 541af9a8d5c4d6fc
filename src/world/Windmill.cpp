#include "world/Windmill.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "plane/PlaneMovement.h"

namespace glidepath {

void Windmill::onTriggerStay(engine::Collider& i_Other) {
    if (!i_Other.compareTag(k_PlayerTag) || PlaneMovement::IsInstanceNull()) return;
    // The plane carries more than one "Player" collider on the ground: one push per step.
    const double step = engine::Time::timeAsDouble();
    if (m_HasPushed && step == m_LastPushTime) return;
    m_HasPushed = true;
    m_LastPushTime = step;
    PlaneMovement::Instance().WindMill(m_Power * engine::Time::fixedDeltaTime(), transform().position());
}

} // namespace glidepath

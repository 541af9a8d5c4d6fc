/*
 * Each frame closes a share of the gap to the plane's chassis anchor, 16% for a 0.016 s frame at
 * rate 10, and stays put without a plane or anchor.
 */
#include "plane/ChasisCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "plane/PlaneMovement.h"

namespace glidepath {

void ChasisCamera::lateUpdate() {
    if (PlaneMovement::IsInstanceNull()) return;
    engine::Ref<engine::GameObject> anchor = PlaneMovement::Instance().PlaneChasses();
    if (!anchor) return;
    engine::Transform& t = transform();
    t.setPosition(engine::lerp(t.position(), anchor->transform().drawnPosition() + m_OffsetTarget,
                               m_Speed * engine::Time::deltaTime()));
}

} // namespace glidepath

/*
 * Tweens three wheel legs between an extended and a retracted pose. OpenWheels and CloseWheels set
 * the flag first and then hand each leg to moveLeg, so IsOpen already reports the new pose while
 * the legs are still turning.
 */
#include "plane/PlaneWheels.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"

namespace glidepath {

void PlaneWheels::OpenWheels() {
    m_IsOpen = true;
    moveLeg(m_LeftBackWheel, engine::Vec3(0.0f));
    moveLeg(m_RightBackWheel, engine::Vec3(0.0f));
    moveLeg(m_FrontWheel, engine::Vec3(0.0f));
}

void PlaneWheels::CloseWheels() {
    m_IsOpen = false;
    moveLeg(m_LeftBackWheel, m_LeftWheelTarget);
    moveLeg(m_RightBackWheel, m_RightWheelTarget);
    moveLeg(m_FrontWheel, m_FrontTarget);
}

void PlaneWheels::moveLeg(const engine::Ref<engine::GameObject>& i_Leg, const engine::Vec3& i_Euler) const {
    // An unassigned leg is skipped and the others still move.
    if (!i_Leg) return;
    engine::tween::rotate(i_Leg->transform(), i_Euler, m_WheelMoveSpeed, engine::RotateMode::Fast);
}

void PlaneWheels::update() {
    if (engine::Input::getKeyDown("Space")) OpenWheels();
    if (engine::Input::getKeyDown("M")) CloseWheels();
}

} // namespace glidepath

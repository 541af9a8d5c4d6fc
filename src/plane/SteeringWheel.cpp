/*
 * Turns the plane's world pitch and roll into a smaller tilt of the yoke pivot each frame. The
 * angles are first made signed by signedAngle, then scaled from twice the directional limit to the
 * yoke's own limits.
 */
#include "plane/SteeringWheel.h"

#include "core/GameManager.h"
#include "core/config/GameConfig.h"
#include "engine/core/GameObject.h"
#include "plane/PlaneMovement.h"

namespace glidepath {

namespace {

float maxDirectionalLimit() {
    const GameConfig* config = GameConfig::Instance();
    return config ? config->Player.MaxDirectionalLimit : PlayerVariablesEditor{}.MaxDirectionalLimit;
}

} // namespace

// Readings above 180 become negative and are held at -2 x i_Limit. With a limit of 30 the floor is
// 300: 350 gives -10, 250 is raised to 300 and gives -60, and 90 stays 90. From a limit of 90 up
// the floor is at most 180, so nothing is held.
float SteeringWheel::signedAngle(float i_Angle, float i_Limit) {
    const float floor = 360.0f - 2.0f * i_Limit;
    if (i_Angle > 180.0f && i_Angle < floor) i_Angle = floor;
    if (i_Angle > 180.0f) i_Angle -= 360.0f;
    return i_Angle;
}

engine::Vec2 SteeringWheel::YokeAngles(float i_Pitch, float i_Roll, float i_Limit) const {
    const float span = 2.0f * i_Limit;
    // The configuration refuses a zero limit; without one the yoke stands straight.
    if (span == 0.0f) return engine::Vec2(0.0f);
    const float pitch = signedAngle(i_Pitch, i_Limit);
    const float roll = signedAngle(i_Roll, i_Limit);
    return {GameManager::Remaping(pitch, -span, span, -m_LimitUpDown, m_LimitUpDown),
            GameManager::Remaping(roll, -span, span, -m_LimitSides, m_LimitSides)};
}

void SteeringWheel::update() {
    if (!m_SteeringPivot || PlaneMovement::IsInstanceNull()) return;
    const engine::Vec3 plane = PlaneMovement::Instance().transform().eulerAngles();
    const engine::Vec2 yoke = YokeAngles(plane.x, plane.z, maxDirectionalLimit());
    engine::Transform& pivot = m_SteeringPivot->transform();
    pivot.setLocalEulerAngles({yoke.x, pivot.localEulerAngles().y, yoke.y});
}

} // namespace glidepath

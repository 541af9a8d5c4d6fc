/*
 * Offsets the local position by a fresh random vector each frame while the plane is rolling out,
 * scaled by its speed.
 */
#include "world/Shake.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/config/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "plane/PlaneMovement.h"

namespace glidepath {

void Shake::awake() {
    m_StartPos = transform().localPosition();
    // The delay is capped at m_Time: 0.5 with an m_Time of 0.2 becomes 0.2.
    m_DelayBetweenShakes = std::min(m_DelayBetweenShakes, m_Time);
}

void Shake::update() {
    if (PlaneMovement::IsInstanceNull() || GameManager::IsInstanceNull()) return;
    const PlaneMovement& plane = PlaneMovement::Instance();
    if (plane.CurrentPlaneState() != ePlaneState::PlaneLanded ||
        GameManager::Instance().GameState != QuarrixSDKSlim::eGameState::Playing)
        return;
    m_Timer += engine::Time::deltaTime();
    const GameConfig* config = GameConfig::Instance();
    float maxSpeed = config ? config->Player.MaxFlyingSpeed : 0.0f;
    // With a maxSpeed of 50 and an m_Distance of 0.1, a speed of 25 gives an amplitude of 0.05.
    float amplitude = engine::remap(plane.CurrentPlaneSpeed(), 0.0f, maxSpeed, 0.0f, m_Distance);
    m_RandomPos = engine::Random::insideUnitSphere() * amplitude;
    // Added to the start position, not the current one, so the offsets don't build up into a
    // drift.
    transform().setLocalPosition(m_StartPos + m_RandomPos);
}

void Shake::Begin() {
    m_Timer = 0.0f;
}

void Shake::finishShaking() {
    // update leaves the last offset in place when its conditions end; this removes it.
    transform().setLocalPosition(m_StartPos);
}

} // namespace glidepath

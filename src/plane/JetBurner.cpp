/*
 * Sets the particle lifetime of the plane's exhaust once per frame, after the ordinary updates.
 * lateUpdate decides whether there is a flame at all, lifeTimeFor derives its length from speed
 * and state, and the one result goes to all listed systems.
 */
#include "plane/JetBurner.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/config/GameConfig.h"
#include "engine/render/ParticleSystem.h"
#include "plane/PlaneMovement.h"

namespace glidepath {

namespace {

const PlayerVariablesEditor& player() {
    static const PlayerVariablesEditor s_Defaults;
    const GameConfig* config = GameConfig::Instance();
    return config ? config->Player : s_Defaults;
}

bool playing() {
    return !GameManager::IsInstanceNull() &&
           GameManager::Instance().GameState == QuarrixSDKSlim::eGameState::Playing;
}

} // namespace

float JetBurner::lifeTimeFor(const PlaneMovement& i_Plane) {
    const ePlaneState state = i_Plane.CurrentPlaneState();
    const PlayerVariablesEditor& vars = player();
    m_TargetMinSpeed =
        state == ePlaneState::Refueling || state == ePlaneState::PlaneLanded ? 0.0f : vars.MinFlyingSpeed;
    // The configuration refuses equal speeds; a plane built without one shows no flame.
    if (vars.MaxFlyingSpeed == m_TargetMinSpeed) return 0.0f;
    // With limits of 20 and 60 and a maximum lifetime of 30, a speed of 40 gives 15. Only the
    // lower end is clamped here.
    const float life = GameManager::Remaping(i_Plane.CurrentPlaneSpeed(), m_TargetMinSpeed,
                                             vars.MaxFlyingSpeed, 0.0f, m_MaxLifeTime);
    // Below the vanishing speed the flame is simply off, not a negative lifetime.
    return std::max(life, 0.0f);
}

void JetBurner::lateUpdate() {
    const PlaneMovement* plane = PlaneMovement::IsInstanceNull() ? nullptr : &PlaneMovement::Instance();
    // A failed condition gives 0 rather than skipping the write, so the particles do not keep
    // their last lifetime.
    m_LifeTime = plane && playing() && plane->CurrentFuel() > 0.0f ? lifeTimeFor(*plane) : 0.0f;
    for (const auto& system : m_AfterBurner)
        if (system) system->startLifetime = engine::FloatRange(m_LifeTime);
}

} // namespace glidepath

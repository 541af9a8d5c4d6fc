#include "world/Wind.h"

#include <algorithm>

#include "core/GameManagerBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "plane/PlaneMovement.h"

namespace glidepath {

void Wind::onEnable() {
    QuarrixSDKSlim::GameManagerBase::OnGameReset.subscribe(this, &Wind::stopWind);
    QuarrixSDKSlim::GameManagerBase::OnLevelCompleted.subscribe(this, &Wind::stopWind);
    QuarrixSDKSlim::GameManagerBase::OnLevelFailedNoContinue.subscribe(this, &Wind::stopWind);
}

// A game reset hides and shows the level before the wind hears it, which drops the wind's handler
// from that reset: the streaks stop with the hidden level instead.
void Wind::onDisable() {
    QuarrixSDKSlim::GameManagerBase::OnGameReset.unsubscribe(this, &Wind::stopWind);
    QuarrixSDKSlim::GameManagerBase::OnLevelCompleted.unsubscribe(this, &Wind::stopWind);
    QuarrixSDKSlim::GameManagerBase::OnLevelFailedNoContinue.unsubscribe(this, &Wind::stopWind);
    stopWind();
}

void Wind::fixedUpdate() {
    if (m_Target) {
        const engine::Vec3 goal = m_Target->transform().position() + m_Offset;
        const float share = std::clamp(m_FollowSpeed * engine::Time::fixedDeltaTime(), 0.0f, 1.0f);
        transform().setPosition(engine::lerp(transform().position(), goal, share));
    }
    if (!m_Wind || PlaneMovement::IsInstanceNull()) return;
    if (PlaneMovement::Instance().CurrentPlaneState() != ePlaneState::PlaneFlying) return;
    m_Wind->emissionEnabled = true;
    if (!m_Wind->isPlaying()) m_Wind->play();
}

void Wind::stopWind() {
    if (!m_Wind) return;
    m_Wind->emissionEnabled = false;
    m_Wind->clear();
}

} // namespace glidepath

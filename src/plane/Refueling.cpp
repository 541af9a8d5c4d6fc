/*
 * Fuels the plane on each stay contact of a "Player"-tagged collider, and uses the fuel level that
 * comes back to run the particle effect and send the tanker away.
 */
#include "plane/Refueling.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "plane/FuelPlaneMovement.h"
#include "plane/PlaneMovement.h"

namespace glidepath {

namespace {
const std::string kPlayerTag = "Player";
const std::string kPartsTag = "Parts";
} // namespace

void Refueling::onTriggerStay(engine::Collider& i_Other) {
    if (!i_Other.compareTag(kPlayerTag) || PlaneMovement::IsInstanceNull()) return;
    PlaneMovement& plane = PlaneMovement::Instance();
    const float fuel = plane.IncreaseFuel(m_AttachPoint);
    if (m_Heal && !m_Heal->isPlaying()) m_Heal->play();
    // With a margin of 2, a tank of 100 counts as full from 98.
    if (fuel >= plane.MaxFuel() - k_FullMargin) {
        if (m_FuelPlane) m_FuelPlane->RefuelingComplete();
        if (m_Heal) m_Heal->stop();
    }
}

void Refueling::onTriggerExit(engine::Collider& i_Other) {
    if (i_Other.compareTag(kPartsTag) && m_Heal) m_Heal->stop();
}

} // namespace glidepath

/*
 * Turns level events and frame-to-frame changes into sounds. Level events play directly from their
 * handlers, while update compares the plane and the pickups with what it stored in the frame
 * before. Both the stored plane look and the pickup flags are refreshed in every update, even a
 * silent one, so a change is judged against the latest frame. All sounds go out through play.
 */
#include "ui/sound/GameEventSounds.h"

#include "core/GameManagerBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "plane/PlaneMovement.h"
#include "plane/PlaneWheels.h"
#include "ui/sound/SoundManager.h"
#include "world/PickupSphere.h"

namespace glidepath {

namespace {

using QuarrixSDKSlim::GameManagerBase;

// Takes a pointer to member, so the clip is looked up in the sound manager of the moment and
// callers need not check that one exists.
void play(engine::AudioClipPtr SoundManager::*i_Clip, float i_Peak) {
    if (SoundManager::IsInstanceNull()) return;
    SoundManager& sound = SoundManager::Instance();
    sound.PlayGameSound(sound.*i_Clip, i_Peak);
}

} // namespace

void GameEventSounds::FindPickups() {
    m_Pickups.clear();
    // Each pickup is stored with its present state, so one that is already activated when found
    // makes no sound.
    for (PickupSphere* pickup : gameObject().scene().findObjectsOfType<PickupSphere>(true))
        m_Pickups.emplace_back(engine::Ref<PickupSphere>(pickup), pickup->Activated());
}

void GameEventSounds::start() {
    // A list already filled by an earlier FindPickups call is kept.
    if (m_Pickups.empty()) FindPickups();
}

void GameEventSounds::onEnable() {
    GameManagerBase::OnGameReset.subscribe(this, &GameEventSounds::OnGameReset);
    GameManagerBase::OnLevelCompleted.subscribe(this, &GameEventSounds::OnLevelCompleted);
    GameManagerBase::OnLevelFailed.subscribe(this, &GameEventSounds::OnLevelFailed);
    GameManagerBase::OnLevelFailedNoContinue.subscribe(this, &GameEventSounds::OnLevelFailed);
    // Changes that happened while this component was disabled are taken over silently by the next
    // update.
    m_Rebase = true;
}

void GameEventSounds::onDisable() {
    GameManagerBase::OnGameReset.unsubscribe(this, &GameEventSounds::OnGameReset);
    GameManagerBase::OnLevelCompleted.unsubscribe(this, &GameEventSounds::OnLevelCompleted);
    GameManagerBase::OnLevelFailed.unsubscribe(this, &GameEventSounds::OnLevelFailed);
    GameManagerBase::OnLevelFailedNoContinue.unsubscribe(this, &GameEventSounds::OnLevelFailed);
}

void GameEventSounds::OnGameReset() {
    m_Rebase = true;
}

void GameEventSounds::OnLevelCompleted() {
    play(&SoundManager::LevelCompletedSFX, k_LevelCompletedPeak);
}

void GameEventSounds::OnLevelFailed() {
    play(&SoundManager::LevelFailedSFX, k_LevelFailedPeak);
}

std::optional<GameEventSounds::PlaneLook> GameEventSounds::lookAtPlane() {
    if (PlaneMovement::IsInstanceNull()) return std::nullopt;
    const PlaneMovement& plane = PlaneMovement::Instance();
    const PlaneWheels* wheels = plane.m_PlaneWheels.get();
    // A plane without wheels counts as gear open, a constant value that gives no gear sound.
    return PlaneLook{plane.CurrentPlaneState(), plane.IsBoosting(), plane.InRefuelingPlane(),
                     wheels ? wheels->IsOpen() : true};
}

void GameEventSounds::update() {
    // The flag is read before it is cleared, so it silences exactly one update: that one only
    // records, and the next compares again.
    const bool sound = !m_Rebase;
    m_Rebase = false;
    const std::optional<PlaneLook> now = lookAtPlane();
    // Needs a look from both frames; a plane that has just appeared is only recorded.
    if (sound && now && m_Plane) comparePlane(*m_Plane, *now);
    m_Plane = now;
    checkPickups(sound);
}

void GameEventSounds::comparePlane(const PlaneLook& i_Before, const PlaneLook& i_Now) {
    if (i_Now.state != i_Before.state) {
        switch (i_Now.state) {
        case ePlaneState::PlaneFlying:
            // Only leaving PlaneStart counts as a take-off; a return to flying from another state
            // is silent.
            if (i_Before.state == ePlaneState::PlaneStart) play(&SoundManager::TakeOffSFX, k_TakeOffPeak);
            break;
        case ePlaneState::PlaneLanded:
            play(&SoundManager::TouchDownSFX, k_TouchDownPeak);
            break;
        case ePlaneState::PlaneCrashed:
            play(&SoundManager::CrashSFX, k_CrashPeak);
            break;
        case ePlaneState::EmptyFuel:
            play(&SoundManager::FuelEmptySFX, k_FuelEmptyPeak);
            break;
        default:
            break;
        }
    }
    // Sounds on the frame boosting begins; its end is silent.
    if (i_Now.boosting && !i_Before.boosting) play(&SoundManager::BoostSFX, k_BoostPeak);
    // A crash during refuelling may end the refuelling in the same frame: refueling goes from true
    // to false, but with the state at PlaneCrashed the stop sound is left out and the crash is
    // heard without it.
    if (i_Now.refueling != i_Before.refueling && i_Now.state != ePlaneState::PlaneCrashed)
        play(i_Now.refueling ? &SoundManager::RefuelStartSFX : &SoundManager::RefuelStopSFX, k_RefuelPeak);
    // The legs move only in play; on the welcome screen they simply stand.
    if (i_Now.gearOpen != i_Before.gearOpen && i_Now.state != ePlaneState::MenuState)
        play(&SoundManager::GearSFX, k_GearPeak);
}

void GameEventSounds::checkPickups(bool i_Sound) {
    for (auto& [pickup, wasActivated] : m_Pickups) {
        // A pickup that no longer exists counts as not activated, so its loss makes no sound.
        const bool activated = pickup && pickup->Activated();
        if (i_Sound && activated && !wasActivated) play(&SoundManager::PickupSFX, k_PickupPeak);
        // Stored in silent updates too. A pickup put back by a reset returns to false here and can
        // sound again when next taken.
        wasActivated = activated;
    }
}

} // namespace glidepath

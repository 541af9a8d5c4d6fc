#include "plane/Tutorial.h"

#include "core/GameManager.h"
#include "core/config/GameConfig.h"
#include "engine/core/GameObject.h"
#include "plane/InputManager.h"
#include "plane/PlaneMovement.h"
#include "storage/StorageManager.h"
#include "ui/hud/HUDManager.h"

namespace glidepath {

namespace {

// The start hint shows on every level up to this one; the others only on the first.
constexpr int k_LastStartHintLevel = 3;

ePlaneState planeState() {
    return PlaneMovement::IsInstanceNull() ? ePlaneState::MenuState
                                           : PlaneMovement::Instance().CurrentPlaneState();
}

HUDManager* hud() {
    return HUDManager::IsInstanceNull() ? nullptr : &HUDManager::Instance();
}

const GamePlayVariablesEditor& gamePlay() {
    static const GamePlayVariablesEditor s_Defaults;
    const GameConfig* config = GameConfig::Instance();
    return config ? config->GamePlay : s_Defaults;
}

} // namespace

int Tutorial::currentLevel() {
    return StorageManager::IsInstanceNull() ? 0 : StorageManager::Instance().CurrentLevel();
}

void Tutorial::show(const engine::Ref<engine::GameObject>& i_Hint, bool i_Show) {
    if (i_Hint) i_Hint->setActive(i_Show);
}

bool Tutorial::showing(const engine::Ref<engine::GameObject>& i_Hint) {
    return i_Hint && i_Hint->activeSelf();
}

void Tutorial::onEnable() {
    GameManager::OnGameReset.subscribe(this, &Tutorial::onGameReset);
}

void Tutorial::onDisable() {
    GameManager::OnGameReset.unsubscribe(this, &Tutorial::onGameReset);
}

void Tutorial::onGameReset() {
    m_RefuelingTutorialShown = false;
    m_FlyingTutorialIsDone = false;
    m_LowFuelTutorialIsDone = false;
    m_LandedTutorialIsDone = false;
    show(m_TutorialFlying, false);
    show(m_TutorialLanded, false);
    show(m_TutorialLanding, false);
    show(m_TutorialFuel, false);
    show(m_RefuelingTutorial, false);
}

void Tutorial::OpenTutorial() {
    int level = currentLevel();
    ePlaneState state = planeState();
    if (state == ePlaneState::PlaneStart && level <= k_LastStartHintLevel) show(m_TutorialStart, true);
    if (level > 1) return;
    if (state == ePlaneState::PlaneFlying && !m_FlyingTutorialIsDone) {
        show(m_TutorialFlying, true);
        bool pressed = !QuarrixSDKSlim::InputManager::IsInstanceNull() &&
                       QuarrixSDKSlim::InputManager::Instance().IsInputDown();
        if (!pressed) HUDManager::OnSlowDownTutorial.raise();
        invoke(k_StopTutorialInvoke, gamePlay().FlyingTutorialDuration, [this] { StopTutorial(); });
    } else if (state == ePlaneState::PlaneLanded && !m_LandedTutorialIsDone) {
        show(m_TutorialLanded, true);
        HUDManager::OnSlowDownTutorial.raise();
        invoke(k_StopTutorialInvoke, gamePlay().LandedTutorialDuration, [this] { StopTutorial(); });
    } else if (state == ePlaneState::PlaneLanding) {
        show(m_TutorialLanding, true);
    }
}

void Tutorial::OpenTutorialWithWait(float i_WaitTime) {
    invoke(k_OpenTutorialInvoke, i_WaitTime, [this] { OpenTutorial(); });
}

void Tutorial::OpenFuelTutorial() {
    if (currentLevel() != 1 || m_LowFuelTutorialIsDone) return;
    show(m_TutorialFuel, true);
    if (HUDManager* h = hud()) h->ShowRefuelingTutorial();
}

void Tutorial::OpenRefuelingTutorial() {
    if (currentLevel() != 1 || m_RefuelingTutorialShown) return;
    show(m_RefuelingTutorial, true);
    m_RefuelingTutorialShown = true;
    if (HUDManager* h = hud()) {
        h->ShowRefuelingTutorial();
        h->CloseFuelMeter();
    }
}

void Tutorial::StopTutorial() {
    show(m_TutorialStart, false);
    if (currentLevel() >= 2) return;
    show(m_TutorialFlying, false);
    show(m_TutorialLanding, false);
    if (showing(m_TutorialLanded)) {
        m_LandedTutorialIsDone = true;
        show(m_TutorialLanded, false);
        HUDManager::OnIncreaseSpeedTutorial.raise();
    }
    if (showing(m_TutorialFuel)) {
        m_LowFuelTutorialIsDone = true;
        show(m_TutorialFuel, false);
        if (HUDManager* h = hud()) h->FuelTutorialComplete();
    }
    if (showing(m_RefuelingTutorial)) {
        show(m_RefuelingTutorial, false);
        if (HUDManager* h = hud()) {
            h->FuelTutorialComplete();
            h->OpenFuelMeter();
        }
    }
    if (planeState() == ePlaneState::PlaneFlying && !m_FlyingTutorialIsDone) {
        HUDManager::OnIncreaseSpeedTutorial.raise();
        m_FlyingTutorialIsDone = true;
    }
    cancelInvoke();
}

} // namespace glidepath

/*
 * Picks and shows one-time hints according to the plane's state and the current level, and raises
 * HUD events that slow the game and speed it up again. Every change of visibility goes through
 * show, which also records the order that ShowingHint reads. OpenTutorial handles the start,
 * flying, landing and landed hints, while the two fuel hints have their own entry points.
 * StopTutorial closes them by touch or timer, and the done flags keep finished hints away until a
 * game reset.
 */
#include "plane/Tutorial.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/config/GameConfig.h"
#include "engine/core/GameObject.h"
#include "plane/InputManager.h"
#include "plane/PlaneMovement.h"
#include "storage/StorageManager.h"
#include "ui/hud/HUDManager.h"

namespace glidepath {

namespace {

// Without a plane the state reads as MenuState, for which OpenTutorial has no hint.
ePlaneState planeState() {
    return PlaneMovement::IsInstanceNull() ? ePlaneState::MenuState
                                           : PlaneMovement::Instance().CurrentPlaneState();
}

HUDManager* hud() {
    return HUDManager::IsInstanceNull() ? nullptr : &HUDManager::Instance();
}

// The defaults are static because a reference to them is returned and must stay valid after the
// call.
const GamePlayVariablesEditor& gamePlay() {
    static const GamePlayVariablesEditor s_Defaults;
    const GameConfig* config = GameConfig::Instance();
    return config ? config->GamePlay : s_Defaults;
}

} // namespace

// Without storage the level is 0. That still passes the "up to level" tests in OpenTutorial, but
// not the fuel hints' test for exactly level 1.
int Tutorial::currentLevel() {
    return StorageManager::IsInstanceNull() ? 0 : StorageManager::Instance().CurrentLevel();
}

void Tutorial::show(const engine::Ref<engine::GameObject>& i_Hint, bool i_Show) {
    if (!i_Hint) return;
    const bool wasShowing = i_Hint->activeSelf();
    i_Hint->setActive(i_Show);
    // Only a change from hidden to shown goes further, so asking again for a visible hint neither
    // reorders the list nor raises the event twice.
    if (!i_Show || wasShowing) return;
    // Removing the old entry first keeps each hint in the list once, at its latest position.
    std::erase(m_ShownOrder, i_Hint);
    m_ShownOrder.push_back(i_Hint);
    if (const char* name = nameOf(i_Hint)) OnHintShown.raise(name);
}

const char* Tutorial::nameOf(const engine::Ref<engine::GameObject>& i_Hint) const {
    if (i_Hint == m_TutorialStart) return k_StartHint;
    if (i_Hint == m_TutorialFlying) return k_FlyingHint;
    if (i_Hint == m_TutorialFuel) return k_FuelHint;
    if (i_Hint == m_RefuelingTutorial) return k_RefuelingHint;
    if (i_Hint == m_TutorialLanding) return k_LandingHint;
    if (i_Hint == m_TutorialLanded) return k_LandedHint;
    return nullptr;
}

// Hidden hints stay in m_ShownOrder, so the walk from the back has to skip them. If Start and then
// Fuel were shown and Fuel is hidden again, the answer is "Start".
std::string Tutorial::ShowingHint() const {
    for (auto it = m_ShownOrder.rbegin(); it != m_ShownOrder.rend(); ++it)
        if (showing(*it))
            if (const char* name = nameOf(*it)) return name;
    return {};
}

void Tutorial::SetTutorialPosition() {
    HUDManager* h = hud();
    if (!h) return;
    const engine::Vec3 centre = h->GetHandleCenterPosition();
    for (const auto& point : m_TutorialHandlePoint)
        if (point) point->transform().setPosition(centre);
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

// Clearing the flags lets each hint appear again in the next run.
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
    if (state == ePlaneState::PlaneStart && level <= k_LastStartHintLevel) {
        show(m_TutorialStart, true);
        SetTutorialPosition();
    }
    // Levels 2 and 3 get the start hint above and nothing more.
    if (level > 1) return;
    if (state == ePlaneState::PlaneFlying && !m_FlyingTutorialIsDone) {
        show(m_TutorialFlying, true);
        bool pressed = !QuarrixSDKSlim::InputManager::IsInstanceNull() &&
                       QuarrixSDKSlim::InputManager::Instance().IsInputDown();
        // A player who is already touching the screen sees the hint without the slowdown.
        if (!pressed) HUDManager::OnSlowDownTutorial.raise();
        // The hint closes by itself after the configured time if no touch ends it earlier.
        invoke(k_StopTutorialInvoke, gamePlay().FlyingTutorialDuration, [this] { StopTutorial(); });
    } else if (state == ePlaneState::PlaneLanded && !m_LandedTutorialIsDone) {
        show(m_TutorialLanded, true);
        HUDManager::OnSlowDownTutorial.raise();
        invoke(k_StopTutorialInvoke, gamePlay().LandedTutorialDuration, [this] { StopTutorial(); });
    } else if (state == ePlaneState::PlaneLanding) {
        show(m_TutorialLanding, true);
        SetTutorialPosition();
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
    // Set on showing, not on closing, so repeated requests from the tanker have no effect until
    // the next reset.
    m_RefuelingTutorialShown = true;
    if (HUDManager* h = hud()) {
        h->ShowRefuelingTutorial();
        h->CloseFuelMeter();
    }
}

void Tutorial::StopTutorial() {
    show(m_TutorialStart, false);
    // The start hint is the only one used from level 2 on, so the rest is skipped there.
    if (currentLevel() >= 2) return;
    show(m_TutorialFlying, false);
    show(m_TutorialLanding, false);
    // The visibility test must come before the hint is hidden, since it decides whether the hint
    // is marked done and the speed restored.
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
    // The flying hint was hidden above, so the plane's state and the done flag decide here instead
    // of its visibility. The flag makes this speed-up happen once per run.
    if (planeState() == ePlaneState::PlaneFlying && !m_FlyingTutorialIsDone) {
        HUDManager::OnIncreaseSpeedTutorial.raise();
        m_FlyingTutorialIsDone = true;
    }
    // Drops the pending timeout, so a hint closed by touch is not stopped a second time.
    cancelInvoke();
}

} // namespace glidepath

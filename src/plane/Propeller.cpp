/*
 * Starts a rotator whenever the component is enabled and stops it when the level fails without a
 * continue, an event it listens to only while enabled.
 */
#include "plane/Propeller.h"

#include "core/GameManager.h"
#include "world/Rotator.h"

namespace glidepath {

void Propeller::onEnable() {
    GameManager::OnLevelFailedNoContinue.subscribe(this, &Propeller::onLevelFailedNoContinue);
    startPropeller();
}

void Propeller::onDisable() {
    GameManager::OnLevelFailedNoContinue.unsubscribe(this, &Propeller::onLevelFailedNoContinue);
}

void Propeller::startPropeller() {
    if (m_Rotater) m_Rotater->StartAnimation();
}

void Propeller::onLevelFailedNoContinue() {
    if (m_Rotater) m_Rotater->StopAnimation();
}

} // namespace glidepath

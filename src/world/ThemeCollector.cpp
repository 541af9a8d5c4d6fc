/*
 * Turns the first player contact into one theme change on the current level and hides the effect
 * and the hint. A done flag blocks further contacts until OnGameReset clears it, which happens on
 * enabling and on each game reset heard while enabled.
 */
#include "world/ThemeCollector.h"

#include "core/GameManagerBase.h"
#include "core/LevelController.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "storage/StorageManager.h"

namespace glidepath {

void ThemeCollector::onEnable() {
    QuarrixSDKSlim::GameManagerBase::OnGameReset.subscribe(this, &ThemeCollector::OnGameReset);
    OnGameReset();
}

void ThemeCollector::onDisable() {
    QuarrixSDKSlim::GameManagerBase::OnGameReset.unsubscribe(this, &ThemeCollector::OnGameReset);
}

void ThemeCollector::OnGameReset() {
    m_IsDone = false;
    if (m_Effect) m_Effect->setActive(true);
    // Without a storage manager the level does not count as the first, so the hint stays hidden.
    bool firstLevel = !StorageManager::IsInstanceNull() && StorageManager::Instance().CurrentLevel() == 1;
    if (m_TutorialText) m_TutorialText->setActive(firstLevel);
}

void ThemeCollector::onTriggerEnter(engine::Collider& i_Other) {
    if (m_IsDone || !i_Other.gameObject().compareTag(k_PlayerTag)) return;
    m_IsDone = true;
    if (m_Effect) m_Effect->setActive(false);
    if (!LevelController::IsInstanceNull())
        if (Level* level = LevelController::Instance().CurrentLevel()) level->ChangeTheme();
    if (m_TutorialText) m_TutorialText->setActive(false);
}

} // namespace glidepath

#include "core/LevelController.h"

#include "core/GameManagerBase.h"
#include "storage/StorageManager.h"

namespace glidepath {

namespace {

// The theme props are put back one physics step after the level is shown.
constexpr double k_ResetThemeDelay = 0.02;

} // namespace

void LevelController::SetRefs() {
    m_AllLevels.clear();
    for (Level* level : gameObject().getComponentsInChildren<Level>(true))
        m_AllLevels.emplace_back(level);
}

void LevelController::onEnable() {
    Singleton::onEnable();
    QuarrixSDKSlim::GameManagerBase::OnGameReset.subscribe(this, &LevelController::setLevel);
    setLevel();
}

void LevelController::onDisable() {
    QuarrixSDKSlim::GameManagerBase::OnGameReset.unsubscribe(this, &LevelController::setLevel);
    Singleton::onDisable();
}

void LevelController::setLevel() {
    // The scene must hold at least one level; without one there is nothing to show.
    if (m_AllLevels.empty()) return;
    const int count = static_cast<int>(m_AllLevels.size());
    const int n = StorageManager::Instance().CurrentLevel();
    // Levels are numbered from 1; a number below that still lands inside the list.
    levelNo = ((n - 1) % count + count) % count;
    for (const engine::Ref<Level>& level : m_AllLevels)
        if (level) level->gameObject().setActive(false);
    m_CurrentLevel = m_AllLevels[levelNo];
    if (m_CurrentLevel) m_CurrentLevel->gameObject().setActive(true);
    invoke("setResetTheme", k_ResetThemeDelay, [this] { setResetTheme(); });
}

void LevelController::setResetTheme() {
    if (m_CurrentLevel) m_CurrentLevel->ResetTheme();
}

} // namespace glidepath

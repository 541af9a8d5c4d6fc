/*
 * Listens to level starts, game resets and tutorial hints, and files each hint under a level.
 * While a level is open a hint goes to the newest record; otherwise it waits for the next start.
 * Disabling stops the listening but keeps what was noted.
 */
#include "devtools/TutorialJournal.h"

#include <algorithm>

#include "core/GameManager.h"
#include "plane/Tutorial.h"
#include "storage/StorageManager.h"

namespace glidepath {

void TutorialJournal::onEnable() {
    GameManager::OnLevelStarted.subscribe(this, &TutorialJournal::onLevelStarted);
    GameManager::OnGameReset.subscribe(this, &TutorialJournal::onGameReset);
    Tutorial::OnHintShown.subscribe(this, &TutorialJournal::onHintShown);
}

void TutorialJournal::onDisable() {
    GameManager::OnLevelStarted.unsubscribe(this, &TutorialJournal::onLevelStarted);
    GameManager::OnGameReset.unsubscribe(this, &TutorialJournal::onGameReset);
    Tutorial::OnHintShown.unsubscribe(this, &TutorialJournal::onHintShown);
}

void TutorialJournal::note(std::vector<std::string>& io_Hints, const std::string& i_Hint) {
    if (std::find(io_Hints.begin(), io_Hints.end(), i_Hint) == io_Hints.end()) io_Hints.push_back(i_Hint);
}

void TutorialJournal::onLevelStarted() {
    LevelHints level;
    level.level = StorageManager::IsInstanceNull() ? 0 : StorageManager::Instance().CurrentLevel();
    level.hints = std::move(m_Waiting);
    // A moved-from vector has no guaranteed content, so it is cleared before it collects hints for
    // the next level.
    m_Waiting.clear();
    m_Levels.push_back(std::move(level));
    m_LevelOpen = true;
}

void TutorialJournal::onGameReset() {
    // The finished record stays; later hints wait for the next level.
    m_LevelOpen = false;
}

void TutorialJournal::onHintShown(const std::string& i_Hint) {
    // m_LevelOpen is set only after a record is pushed, so back() has an element to return.
    note(m_LevelOpen ? m_Levels.back().hints : m_Waiting, i_Hint);
}

} // namespace glidepath

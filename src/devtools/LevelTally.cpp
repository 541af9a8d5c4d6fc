/*
 * Listens to both ways a level can end for as long as the object lives; each handler raises its
 * count before ended() compares the sum with the limit.
 */
#include "devtools/LevelTally.h"

#include "core/GameManager.h"
#include "engine/core/Application.h"

namespace glidepath {

LevelTally::LevelTally(std::optional<int> i_StopAfter) : m_StopAfter(i_StopAfter) {
    m_CompletedToken = GameManager::OnLevelCompleted.subscribe([this] {
        ++m_Completed;
        ended();
    });
    m_FailedToken = GameManager::OnLevelFailedNoContinue.subscribe([this] {
        ++m_Failed;
        ended();
    });
}

LevelTally::~LevelTally() {
    // The handlers capture this, so they must not outlive it.
    GameManager::OnLevelCompleted.unsubscribe(m_CompletedToken);
    GameManager::OnLevelFailedNoContinue.unsubscribe(m_FailedToken);
}

void LevelTally::ended() {
    if (m_StopAfter && m_Completed + m_Failed >= *m_StopAfter) engine::Application::quit();
}

} // namespace glidepath

/*
 * Pairs each pause on focus loss with one resume, using m_PausedByFocus to remember that the pause
 * is its own.
 */
#include "app/FocusPause.h"

#include "core/GameManager.h"
#include "engine/core/Time.h"

namespace glidepath {

void FocusPause::onApplicationFocus(bool i_Focused) {
    if (GameManager::IsInstanceNull()) return;
    GameManager& game = GameManager::Instance();
    using QuarrixSDKSlim::eGameState;
    if (!i_Focused) {
        // A second loss must stop here, or it would save the already zero time scale as the one to
        // restore.
        if (m_PausedByFocus || game.GameState != eGameState::Playing) return;
        game.PauseGame();
        m_TimeScaleBefore = engine::Time::timeScale();
        engine::Time::setTimeScale(0.0f);
        m_PausedByFocus = true;
        return;
    }
    if (!m_PausedByFocus) return;
    m_PausedByFocus = false;
    engine::Time::setTimeScale(m_TimeScaleBefore);
    if (game.GameState == eGameState::Paused) game.UnPauseGame();
}

} // namespace glidepath

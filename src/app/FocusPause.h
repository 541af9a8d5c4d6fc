#pragma once

#include "engine/core/Behaviour.h"

namespace glidepath {

// A desktop window that loses the player's focus pauses the level the way the game loop pauses
// it (PauseGame, and UnPauseGame on return), and holds the clock still meanwhile so nothing
// flies on unseen. Only a level in play is paused, and only a pause of its own is lifted.
class FocusPause : public engine::Cloneable<FocusPause, engine::Behaviour> {
  public:
    bool PausedByFocus() const { return m_PausedByFocus; }

    void onApplicationFocus(bool i_Focused) override;

  private:
    bool m_PausedByFocus = false;
    float m_TimeScaleBefore = 1.0f;
};

} // namespace glidepath

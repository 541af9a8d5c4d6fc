#pragma once

#include <vector>

#include "core/Level.h"
#include "core/Singleton.h"

namespace glidepath {

// Shows exactly one of its child levels: the one for the stored current level, cycling through
// the authored levels once the player has passed the last one.
class LevelController : public QuarrixSDKSlim::Singleton<LevelController> {
  public:
    // Every Level among the children, in child order (the play order).
    std::vector<engine::Ref<Level>> m_AllLevels;

    // Set-up time: collects the child levels.
    void SetRefs();

    Level* CurrentLevel() const { return m_CurrentLevel.get(); }
    // Index of the shown level in m_AllLevels.
    int LevelNo() const { return levelNo; }

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    void setLevel();
    void setResetTheme();

    engine::Ref<Level> m_CurrentLevel;
    int levelNo = 0;
};

} // namespace glidepath

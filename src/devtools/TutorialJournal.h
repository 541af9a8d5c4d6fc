#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace glidepath {

// Notes, for every level started in a run, the tutorial hints it showed: each hint once, in the
// order they first came on screen. A hint shown in the same moment as the level start (the start
// hint) counts for that level whichever of the two is heard first: hints waiting for a level are
// kept until it starts, and a game reset closes the level being noted.
class TutorialJournal : public engine::Behaviour {
  public:
    struct LevelHints {
        int level = 0;
        std::vector<std::string> hints;
    };

    const std::vector<LevelHints>& Levels() const { return m_Levels; }

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    void onLevelStarted();
    void onGameReset();
    void onHintShown(const std::string& i_Hint);
    static void note(std::vector<std::string>& io_Hints, const std::string& i_Hint);

    std::vector<LevelHints> m_Levels;
    std::vector<std::string> m_Waiting;
    bool m_LevelOpen = false;
};

} // namespace glidepath

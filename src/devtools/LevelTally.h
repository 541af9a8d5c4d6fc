#pragma once

#include <cstdint>
#include <optional>

namespace glidepath {

// Counts the levels a run has ended: completed, or failed with no continue left. With a limit it
// asks the application to quit once that many have ended, after the frame in which the last one
// ended, so the run's summary shows the game as that level left it.
class LevelTally {
  public:
    explicit LevelTally(std::optional<int> i_StopAfter = std::nullopt);
    ~LevelTally();
    LevelTally(const LevelTally&) = delete;
    LevelTally& operator=(const LevelTally&) = delete;

    int levelsCompleted() const { return m_Completed; }
    int levelsFailed() const { return m_Failed; }

  private:
    void ended();

    std::optional<int> m_StopAfter;
    int m_Completed = 0;
    int m_Failed = 0;
    std::uint64_t m_CompletedToken = 0;
    std::uint64_t m_FailedToken = 0;
};

} // namespace glidepath

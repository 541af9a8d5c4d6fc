#pragma once

namespace engine {

// Holds shown frames to a steady rate. Each frame is due one period after the one before it was
// due, not after it was shown: a frame that ran late is made up by shorter waits after it, so the
// rate holds on average, as on a display that shows a frame at every refresh. A frame late by a
// whole period or more starts the count again from then, so a stall is not followed by a burst.
class FramePacer {
  public:
    // Seconds to wait, at now (seconds on any steady clock), before the next frame begins.
    double wait(double now, double period);
    void reset() { m_due = -1.0; }

  private:
    double m_due = -1.0; // when the next frame should begin; below 0 before the first
};

} // namespace engine

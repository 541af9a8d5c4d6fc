#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace glidepath {

class Rotator;

// A radar tower whose dish turns with a Rotator. While the tutorial slows the game down the dish
// turns slowly too (one pass in k_SlowDownDuration), and back at its authored pace afterwards.
class RadarTower : public engine::Behaviour {
  public:
    static constexpr float k_SlowDownDuration = 3.0f;

    engine::Ref<Rotator> m_Rotator;
    // The rotator's authored duration, taken on the first frame.
    float m_CurrentDuration = 0.0f;

  protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;

  private:
    void OnSlowDownTutorial();
    void OnIncreaseSpeedTutorial();
    void recordDuration();

    bool m_HasDuration = false;
};

} // namespace glidepath

#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace glidepath {

// Turns its object by FinalLocalRotation (Euler angles about its own axes) over Duration seconds,
// as one tween that other code starts and stops (propellers, spinning props).
class Rotator : public engine::Behaviour {
  public:
    bool IsLocal = true;
    engine::Vec3 FinalLocalRotation{0.0f, 0.0f, 360.0f};
    float Duration = 1.0f;
    engine::Ease Ease = engine::Ease::Linear;
    // Extra passes; -1 repeats for ever.
    int LoopCount = 0;
    engine::LoopType LoopType = engine::LoopType::Restart;

    // Kills a running tween (completing it first), then turns on from wherever the object stands.
    void StartAnimation();
    // Kills the tween, completing it first.
    void StopAnimation();

    bool IsPlaying() const { return m_IsPlaying; }

  private:
    bool m_IsPlaying = false;
    engine::Tween m_Tween;
};

} // namespace glidepath

#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace glidepath {

// When a simple animator advances.
enum class eUpdateType { Update = 0, FixedUpdate = 1, LateUpdate = 2 };

// Spins its object about its own axes by RotationVector x Speed degrees per second, at the
// timing UpdateType chooses; no tween.
class SimpleRotator : public engine::Behaviour {
  public:
    eUpdateType UpdateType = eUpdateType::Update;
    float Speed = 1.0f;
    engine::Vec3 RotationVector{0.0f, 1.0f, 0.0f};

  protected:
    void update() override;
    void fixedUpdate() override;
    void lateUpdate() override;

  private:
    void rotate();
};

// The same, every frame.
class SimpleRotatorV2 : public engine::Behaviour {
  public:
    float Speed = 1.0f;
    engine::Vec3 RotationVector{0.0f, 1.0f, 0.0f};

  protected:
    void update() override;
};

} // namespace glidepath

#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace glidepath {

class Rotator;

// A money pickup: the first "Player" collider to enter it hides the bill and has the HUD fly
// k_Coins coins to the counter, once per level. Its bill spins on a Rotator that slows down
// while a tutorial holds the game.
class PickupSphere : public engine::Behaviour {
  public:
    static constexpr int k_Coins = 2;
    // The spin's duration while a tutorial slows the game down.
    static constexpr float k_SlowRotationDuration = 8.0f;
    inline static const char* const k_PlayerTag = "Player";

    engine::Ref<Rotator> m_BillRotator;
    float maxScale = 40.0f;
    float ringRotationSpeed = 150.0f;
    // The visible pickup.
    engine::Ref<engine::GameObject> m_Object;

    // Set-up time: finds the Rotator among the children.
    void SetRefs();
    // A bloom flash of the camera, for scene wiring.
    void TweenBloom(float i_Value);

    bool Activated() const { return _activated; }
    bool IsDestroyed() const { return _isDestroyed; }
    // Shrinks the bill towards nothing, every frame, while set.
    bool _isTweeningOut = false;

  protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onTriggerEnter(engine::Collider& i_Other) override;

  private:
    void OnSlowDownTutorial();
    void OnIncreaseSpeedTutorial();
    void OnGameReset();

    float m_InitialRotationSpeed = 1.0f;
    bool _activated = false;
    bool _isDestroyed = false;
    engine::Vec3 m_InitialScale{1.0f};
    bool m_Recorded = false;
};

} // namespace glidepath

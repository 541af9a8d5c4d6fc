#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Rigidbody;
} // namespace engine

namespace QuarrixSDKSlim {

// An object that bursts into pieces: an intact Model, and an ExplodedModel whose children are the
// pieces, held kinematic in place until Explode throws them apart. Scene wiring calls Explode,
// ResetObject and OnCoreLoop_Reset; nothing subscribes them to the game loop.
class ExplodingObjectBase : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Model;
    engine::Ref<engine::GameObject> ExplodedModel;
    std::vector<engine::Ref<engine::Rigidbody>> ExplodedModelPieces;
    // Each piece's local start position, in the order of ExplodedModelPieces.
    std::vector<engine::Vec3> ExplodedModelPiecesPos;
    // (min, max) of the explosion impulse and of its upwards modifier.
    engine::Vec2 ExplosionForceRange{0.0f};
    engine::Vec2 ExplosionUpModifierRange{0.0f};
    // Each piece also gets a sideways impulse within ±HorizontalForce and a spin within ±Torque.
    float HorizontalForce = 0.0f;
    float Torque = 0.0f;
    float ExplosionRadius = 0.0f;
    engine::AudioClipPtr ExplosionSound;

    // Set-up time: finds "Model" and "Exploded Model" below the object and collects the pieces.
    virtual void SetRefs();
    // Swaps the intact model for the pieces and throws them away from i_ExplosionCenter.
    virtual void Explode(engine::Vec3 i_ExplosionCenter);
    // Shows the intact model again; the pieces stay where they fell until the next Explode.
    virtual void ResetObject();
    virtual void OnCoreLoop_Reset();

  protected:
    void start() override {}
    void awake() override;
    void onEnable() override {}
    void onDisable() override;

  private:
    void collectPieces();

    engine::Ref<engine::Rigidbody> m_DummyPiece;
};

} // namespace QuarrixSDKSlim

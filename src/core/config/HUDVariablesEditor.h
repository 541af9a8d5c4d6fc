#pragma once

#include <map>
#include <string>

#include "core/config/CollectableType.h"
#include "core/config/HapticTypes.h"
#include "engine/core/Math.h"

namespace QuarrixSDKSlim {

// Settings of one collectable kind. The sprite and the particle material are drawn in code, so
// they are named here rather than referenced.
struct CollectableData {
    int InitialValue = 0; // the balance before anything is stored
    std::string CollectableSprite;
    std::string ParticlesMaterial;
    engine::Vec3 ParticlesSize{1.0f, 1.0f, 1.0f};
    eCollectableType Type = eCollectableType::Coin;
};

// Haptic feedback of earned coins. The per-sender animation settings belong to the coin senders
// and are kept with them.
struct EarnObjectData {
    bool IsPlayHapticsOnReceive = true;
    HapticTypes ReceivedHaptics = HapticTypes::Selection;
    HapticTypes EarningCompleteHaptics = HapticTypes::MediumImpact;
    float HapticsCooldown = 0.3f;
};

class HUDVariablesEditorBase {
  public:
    virtual ~HUDVariablesEditorBase() = default;

    // Whether the coin balance is kept per collectable kind or under the legacy coin key.
    bool IsUseCollectables = false;
    EarnObjectData EarnObject;
    // One entry per collectable kind; the key is copied into each entry's Type on load.
    std::map<eCollectableType, QuarrixSDKSlim::CollectableData> CollectableData;
};

} // namespace QuarrixSDKSlim

namespace glidepath {

class HUDVariablesEditor : public QuarrixSDKSlim::HUDVariablesEditorBase {};

} // namespace glidepath

#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/config/AnimationData.h"
#include "core/config/CollectableType.h"
#include "core/config/EarnObjectUIAnimData.h"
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

// The legacy coin senders' settings.
struct EarnObjectData {
    std::map<eCoinSenderType, QuarrixSDKSlim::EarnObjectUIAnimData> EarnObjectUIAnimData;
    bool IsPlayHapticsOnReceive = true;
    HapticTypes ReceivedHaptics = HapticTypes::Selection;
    HapticTypes EarningCompleteHaptics = HapticTypes::MediumImpact;
    float HapticsCooldown = 0.3f;

    // The Default sender's settings, or null when the asset has none.
    const QuarrixSDKSlim::EarnObjectUIAnimData* DefaultEarnObjectUIAnimData() const {
        auto it = EarnObjectUIAnimData.find(eCoinSenderType::Default);
        return it == EarnObjectUIAnimData.end() ? nullptr : &it->second;
    }
};

class HUDVariablesEditorBase {
  public:
    virtual ~HUDVariablesEditorBase() = default;

    // Whether the coin balance is kept per collectable kind or under the legacy coin key.
    bool IsUseCollectables = false;
    EarnObjectData EarnObject;
    // One entry per collectable kind; the key is copied into each entry's Type on load.
    std::map<eCollectableType, QuarrixSDKSlim::CollectableData> CollectableData;
    // The collectable animation settings asset; none until the configuration names one.
    std::shared_ptr<const QuarrixSDKSlim::AnimationData> AnimationData;
};

} // namespace QuarrixSDKSlim

namespace glidepath {

class HUDVariablesEditor : public QuarrixSDKSlim::HUDVariablesEditorBase {};

} // namespace glidepath

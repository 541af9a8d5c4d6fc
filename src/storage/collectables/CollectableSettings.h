#pragma once

#include <functional>

#include "core/config/AnimationData.h"
#include "core/config/CollectableType.h"
#include "core/config/HUDVariablesEditor.h"

namespace engine {
class UiImage;
}

namespace QuarrixSDKSlim {

// The configuration the collectables read: the HUD group of the game configuration, or its
// coded defaults when there is none.
const HUDVariablesEditorBase& CollectableHUDVars();
// The animation settings asset; without one, a set holding a Default entry of coded defaults
// for each kind, so lookups never fail at run time.
const AnimationData& CollectableAnimationData();
// The type's settings; coded defaults when the configuration has no entry.
const CollectableData& CollectableDataOf(eCollectableType i_Type);
// Whether storage can read the type's balance: a configuration with an entry for it. Storage
// treats a read without one as a set-up error, so the widgets ask first.
bool HasCollectableBalance(eCollectableType i_Type);
// The same for the coin balance, which is the Coin collectable while collectables are on.
bool HasCoinsBalance();
// Shows the type's sprite on the image.
void ApplyCollectableSprite(engine::UiImage& i_Image, eCollectableType i_Type);
// Plays a haptic through the registry's player, when there is one; it checks the switches.
void PlayCollectableHaptic(HapticTypes i_Type);
// Runs a send's completion the first time its totals match, and only then; true that time.
bool FinishSendOnce(bool i_TotalsMatch, bool& io_IsSendComplete, std::function<void()>& io_OnComplete);
// The clink of one flying icon or coin reaching its counter, when the game has sound.
void PlayCollectableLandSound();

} // namespace QuarrixSDKSlim

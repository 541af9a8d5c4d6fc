/*
 * Resolves the configuration the collectable widgets read and wraps the few manager calls they
 * share. CollectableHUDVars is the base: the animation and per-type lookups go through it and fall
 * back to function-local statics, so their callers always get a reference to valid settings. The
 * balance checks decide whether storage may be asked at all, and the sound and haptic helpers do
 * nothing while their manager is absent.
 */
#include "storage/collectables/CollectableSettings.h"

#include <cctype>

#include "core/Managers.h"
#include "core/config/GameConfig.h"
#include "engine/ui/IconLibrary.h"
#include "engine/ui/UiImage.h"
#include "ui/sound/SoundManager.h"

namespace QuarrixSDKSlim {

const HUDVariablesEditorBase& CollectableHUDVars() {
    static const glidepath::HUDVariablesEditor s_Defaults;
    // Looked up on every call, so a configuration that appears after the first call takes over;
    // only the fallback is kept.
    const glidepath::GameConfig* config = glidepath::GameConfig::Instance();
    return config ? config->HUD : s_Defaults;
}

const AnimationData& CollectableAnimationData() {
    static const AnimationData s_Defaults = [] {
        AnimationData data;
        data.SendAnim[eCollectableSendAnimType::Default] = {};
        data.ReceiveAnim[eCollectableReceiveAnimType::Default] = {};
        data.EarnMessageAnim[eCollectableEarnMessageAnimType::Default] = {};
        return data;
    }();
    const HUDVariablesEditorBase& hud = CollectableHUDVars();
    return hud.AnimationData ? *hud.AnimationData : s_Defaults;
}

const CollectableData& CollectableDataOf(eCollectableType i_Type) {
    static const CollectableData s_Defaults;
    const HUDVariablesEditorBase& hud = CollectableHUDVars();
    auto it = hud.CollectableData.find(i_Type);
    return it == hud.CollectableData.end() ? s_Defaults : it->second;
}

bool HasCollectableBalance(eCollectableType i_Type) {
    // Asks the game configuration itself and not CollectableHUDVars, so an entry in the coded
    // defaults can't pass for a balance.
    const glidepath::GameConfig* config = glidepath::GameConfig::Instance();
    return config && config->HUD.CollectableData.count(i_Type) > 0;
}

bool HasCoinsBalance() {
    return !CollectableHUDVars().IsUseCollectables || HasCollectableBalance(eCollectableType::Coin);
}

void ApplyCollectableSprite(engine::UiImage& i_Image, eCollectableType i_Type) {
    std::string sprite = CollectableDataOf(i_Type).CollectableSprite;
    // std::tolower is undefined for negative values, which a plain char can hold, hence the cast.
    // "Coin" is compared as "coin".
    for (char& c : sprite)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    // Sprites are drawn in code; the name picks the drawing, the coin when it names none.
    engine::Icon icon = engine::Icon::Coin;
    for (engine::Icon candidate : engine::kAllIcons)
        if (engine::IconLibrary::name(candidate) == sprite) icon = candidate;
    i_Image.setIcon(icon);
}

void PlayCollectableHaptic(HapticTypes i_Type) {
    if (glidepath::Managers::IsInstanceNull()) return;
    if (IHapticManager* haptics = glidepath::Managers::Instance().Haptics())
        haptics->PlayHaptic(i_Type, false, true);
}

bool FinishSendOnce(bool i_TotalsMatch, bool& io_IsSendComplete, std::function<void()>& io_OnComplete) {
    // Totals that don't match yet leave the callback in place for a later call.
    if (!i_TotalsMatch || io_IsSendComplete) return false;
    io_IsSendComplete = true;
    // The flag is set and the callback moved out before it runs, so a completion that starts a new
    // send can store its own callback and reset the flag without either being overwritten here.
    std::function<void()> complete = std::move(io_OnComplete);
    io_OnComplete = nullptr;
    if (complete) complete();
    return true;
}

void PlayCollectableLandSound() {
    if (!glidepath::SoundManager::IsInstanceNull()) glidepath::SoundManager::Instance().PlayCoinLand();
}

} // namespace QuarrixSDKSlim

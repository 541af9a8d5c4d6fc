/*
 * Flies an earned object from a source rectangle to a target and reports its landing. Animate
 * copies the source's place, size and scale, builds a linear or burst sequence and hooks its end
 * to OnAnimComplete, where the coin variant also credits the balance and returns to the pool.
 * Starts, landings and disabling all go through setFlying, which keeps s_InFlight in step with the
 * objects in the air.
 */
#include "storage/collectables/EarnObjectUI.h"

#include <utility>

#include "core/config/HUDVariablesEditor.h"
#include "core/utils/PoolManager.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "storage/StorageManager.h"
#include "storage/collectables/CollectableFlight.h"
#include "storage/collectables/CollectableSettings.h"

namespace QuarrixSDKSlim {

engine::RectTransform& EarnObjectUI::RectTransform() const {
    return engine::RectTransform::of(gameObject());
}

void EarnObjectUI::setFlying(bool i_Flying) {
    // Makes repeated calls harmless: a landing clears the flag, and a later onDisable clears it
    // again without lowering the count twice.
    if (m_IsFlying == i_Flying) return;
    m_IsFlying = i_Flying;
    s_InFlight += i_Flying ? 1 : -1;
}

void EarnObjectUI::onDisable() {
    // Put away mid-flight: the landing never comes.
    m_AnimSequence.kill();
    engine::TweenManager::kill(gameObject());
    setFlying(false);
}

void EarnObjectUI::Animate(const engine::RectTransform& i_Source, const engine::RectTransform& i_Target,
                           std::function<void(EarnObjectUI&)> i_Completion) {
    const EarnObjectUIAnimData* settings = CollectableHUDVars().EarnObject.DefaultEarnObjectUIAnimData();
    // Without default settings nothing is touched: the object stays where it is and the completion
    // is not called.
    if (!settings) return;
    Animate(i_Source, i_Target, settings->SpawnMode, *settings, std::move(i_Completion));
}

void EarnObjectUI::Animate(const engine::RectTransform& i_Source, const engine::RectTransform& i_Target,
                           eEarnObjectSpawnMode i_Mode, const EarnObjectUIAnimData& i_Settings,
                           std::function<void(EarnObjectUI&)> i_Completion) {
    // A second Animate in mid-flight drops the earlier flight and replaces its callback. The flag
    // is still set then, so the object is not counted twice.
    m_AnimSequence.kill();
    engine::TweenManager::kill(gameObject());
    m_MoveCompleteCallback = std::move(i_Completion);
    engine::RectTransform& rect = RectTransform();
    transform().setPosition(i_Source.transform().position());
    rect.setSizeDelta(i_Source.size());
    transform().setLocalScale(i_Source.transform().localScale());
    if (i_Mode == eEarnObjectSpawnMode::Linear)
        m_AnimSequence =
            flight::linear(rect, i_Target, i_Settings.LinearMode, i_Settings.LinearMode.InitialMoveEase);
    else
        m_AnimSequence = flight::burst(rect, i_Target, i_Settings.BurstMode);
    // The sequence targets this object and is killed when it is disabled or goes, so it never
    // runs past it: `this` does, and fits std::function in place.
    m_AnimSequence.onComplete([this] { OnAnimComplete(); });
    setFlying(true);
}

void EarnObjectUI::OnAnimComplete() {
    setFlying(false);
    // Moved out before it runs, so a callback that calls Animate on this object again keeps the
    // new completion it stores.
    std::function<void(EarnObjectUI&)> callback = std::move(m_MoveCompleteCallback);
    m_MoveCompleteCallback = nullptr;
    if (callback) callback(*this);
}

// The order matters to the callback: the coin is credited and queued before it runs, so it reads
// the new balance.
void EarnCoinUI::OnAnimComplete() {
    setFlying(false);
    // Without storage or a coin balance only the credit is skipped; the coin still goes back and
    // the callback still runs.
    if (!glidepath::StorageManager::IsInstanceNull() && HasCoinsBalance()) {
        glidepath::StorageManager& storage = glidepath::StorageManager::Instance();
        // Reads the balance at landing, not at launch, so coins landing one after another add up:
        // 120 with two coins of 5 goes to 125, then 130.
        storage.CoinsAmount(storage.CoinsAmount() + CoinCost);
    }
    // Taken before the coin is queued, because from then on the pool may hand the object out again
    // with another callback.
    std::function<void(EarnObjectUI&)> callback = std::move(m_MoveCompleteCallback);
    m_MoveCompleteCallback = nullptr;
    if (!glidepath::PoolManager::IsInstanceNull())
        glidepath::PoolManager::Instance().Queue(ePoolType::CoinUI,
                                                 engine::Ref<engine::GameObject>(gameObject()));
    if (callback) callback(*this);
}

} // namespace QuarrixSDKSlim

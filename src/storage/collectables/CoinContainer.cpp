/*
 * Draws a coin count on a label and keeps it in step with the stored balance. CoinContainer finds
 * its parts by child name and does the drawing; CoinUpdater feeds it, first with the current
 * balance on enabling, then from the change event until disabled. A missing label or icon scaler
 * is simply skipped.
 */
#include "storage/collectables/CoinContainer.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "storage/StorageManager.h"
#include "storage/collectables/CollectableContainer.h"
#include "storage/collectables/CollectableSettings.h"
#include "world/Scaler.h"

namespace QuarrixSDKSlim {

void CoinContainer::SetRefs() {
    if (engine::GameObject* text = gameObject().findDeep(k_CoinTextChild)) {
        m_CoinText = text->getComponent<engine::Text>();
        m_TextScaler = text->getComponent<glidepath::Scaler>();
    }
    if (engine::GameObject* icon = gameObject().findDeep(k_CoinIconChild)) {
        m_CoinIcon = icon->getComponent<engine::UiImage>();
        m_IconScaler = icon->getComponent<glidepath::Scaler>();
    }
    if (engine::GameObject* target = gameObject().findDeep(k_CoinMoveTargetChild))
        m_CoinMoveTarget = target->getComponent<engine::RectTransform>();
}

void CoinContainer::SetCoins(int i_Value, bool i_PopAnim) {
    if (m_CoinText) {
        if (!m_IsUseTextFormat) {
            m_CoinText->setText(std::to_string(i_Value));
        } else {
            // The authored text must be taken before the first setText replaces it. Authored as
            // "x{0}", a value of 25 shows "x25".
            if (m_TextFormat.empty()) m_TextFormat = m_CoinText->text();
            m_CoinText->setText(CollectableContainer::fillFormat(m_TextFormat, std::to_string(i_Value)));
        }
    }
    if (i_PopAnim && m_IconScaler) {
        // A pop still running from the previous change is stopped before the new one starts.
        m_IconScaler->StopAnimation();
        m_IconScaler->StartAnimation();
    }
}

void CoinUpdater::onEnable() {
    // The coin balance is the Coin collectable with collectables on, whose writes the game's
    // own event follows; with them off it is "CoinsAmount", whose writes only the base's event
    // follows. The counter listens where the balance lives.
    m_IsListeningToCollectables = CollectableHUDVars().IsUseCollectables;
    if (m_IsListeningToCollectables)
        glidepath::StorageManager::OnCoinsAmountChanged.subscribe(this, &CoinUpdater::CoinsChanged);
    else
        StorageManagerBase::OnCoinsAmountChanged.subscribe(this, &CoinUpdater::CoinsChanged);
    // The first display does not pop, since nothing has changed yet. Without a storage instance
    // the label keeps its text until an event arrives.
    if (!glidepath::StorageManager::IsInstanceNull() && HasCoinsBalance())
        SetCoins(glidepath::StorageManager::Instance().CoinsAmount(), false);
}

void CoinUpdater::onDisable() {
    // The choice remembered from onEnable is used, not the current setting, so the subscription
    // removed is the one that was made.
    if (m_IsListeningToCollectables)
        glidepath::StorageManager::OnCoinsAmountChanged.unsubscribe(this, &CoinUpdater::CoinsChanged);
    else
        StorageManagerBase::OnCoinsAmountChanged.unsubscribe(this, &CoinUpdater::CoinsChanged);
}

void CoinUpdater::CoinsChanged(int i_Value) {
    SetCoins(i_Value, AutoPopAnimation);
}

} // namespace QuarrixSDKSlim

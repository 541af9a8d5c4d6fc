/*
 * Tracks banner visibility from the ads manager's shown and hidden events while enabled, and
 * converts the banner's pixel height into canvas units on request.
 */
#include "ads/BannerHelpManager.h"

#include <cmath>

#include "ads/AdsBannerBgPanel.h"
#include "ads/AdsManagerBase.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/services/DisplayMetrics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace QuarrixSDKSlim {

float BannerHelpManager::GetBannerSize(const engine::RectTransform& i_Canvas) const {
    if (!m_IsHaveBanner) return 0.0f;
    const engine::Canvas* canvas = i_Canvas.gameObject().getComponent<engine::Canvas>();
    // An object without a Canvas component falls back to its own vertical scale.
    const float scale = canvas ? canvas->scaleFactor() : i_Canvas.transform().localScale().y;
    // The negated comparison also catches NaN, so the division below never sees a zero, NaN or
    // infinite scale.
    if (!(std::abs(scale) > 0.0f) || !std::isfinite(scale)) return 0.0f;
    const int pixels = AdsBannerBgPanel::BannerHeightInPixels(engine::DisplayMetrics::dpi(),
                                                              static_cast<float>(engine::Screen::height()));
    // For example, 150 pixels on a canvas scaled by 3 give 50 units.
    return static_cast<float>(pixels) / scale;
}

void BannerHelpManager::onEnable() {
    AdsManagerBase::OnBannerShown().subscribe(this, &BannerHelpManager::onBannerShown);
    AdsManagerBase::OnBannerHidden().subscribe(this, &BannerHelpManager::onBannerHidden);
}

void BannerHelpManager::onDisable() {
    Singleton::onDisable();
    AdsManagerBase::OnBannerShown().unsubscribe(this, &BannerHelpManager::onBannerShown);
    AdsManagerBase::OnBannerHidden().unsubscribe(this, &BannerHelpManager::onBannerHidden);
}

} // namespace QuarrixSDKSlim

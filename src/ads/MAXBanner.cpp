/*
 * Drives a single SDK banner for the configured ad unit and reports what happens to it through the
 * most recently supplied events bundle. Initialize subscribes to load failures, which are handed
 * to the main thread before they reach the bundle. The first ShowBanner creates and sets up the
 * banner, later ones only show it again, and DestroyBanner makes the next show create a new one.
 */
#include "ads/MAXBanner.h"

#include "ads/AdsManagerBase.h"
#include "ads/MAXMainThread.h"
#include "core/config/GameSettings.h"
#include "engine/services/AdNetwork.h"

namespace QuarrixSDKSlim {

namespace {

constexpr engine::Color k_BannerBackground{1.0f, 1.0f, 1.0f, 1.0f};

engine::AdNetwork& sdk() {
    return engine::AdNetwork::instance();
}

} // namespace

std::string MAXBanner::AdUnitId() {
    const GameSettings* settings = GameSettings::Instance();
    if (!settings) return AdsMediationEditor::k_PleaseSet;
    return k_IsAndroid ? settings->AdsMediation.MAXBannerAdUnitIdAndroid
                       : settings->AdsMediation.MAXBannerAdUnitIdIOS;
}

void MAXBanner::Initialize() {
    // A token of 0 means not subscribed, so a repeated call cannot register a second handler and
    // report each failure twice.
    if (m_LoadFailedToken != 0) return;
    engine::Ref<MAXBanner> self(this);
    m_LoadFailedToken = sdk().onBannerLoadFailed.subscribe([self](const std::string& i_AdUnit, int i_Code) {
        // The ad unit is copied into the action because the handler's reference need not outlive
        // this call, while the action runs later.
        RunOnMainThread(self, [i_AdUnit, i_Code](MAXBanner& b) { b.onBannerAdLoadFailed(i_AdUnit, i_Code); });
    });
}

void MAXBanner::ShowBanner(std::shared_ptr<BannerEvents> i_BannerEvents) {
    // Replaces the bundle on every show, even with null, so later hide, destroy and failure events
    // go to the newest caller.
    m_BannerEventsDummy = std::move(i_BannerEvents);
    const std::string adUnit = AdUnitId();
    if (!m_IsBannerRequested) {
        m_IsBannerRequested = true;
        const std::string placement =
            !m_BannerEventsDummy || m_BannerEventsDummy->PlacementId == k_NoPlacement
                ? PlatformPlacementIds()
                : m_BannerEventsDummy->PlacementId;
        sdk().destroyBanner(adUnit);
        sdk().createBanner(adUnit);
        sdk().setBannerBackgroundColor(adUnit, k_BannerBackground);
        // The placement is set at creation only. A first show with placement A followed by one
        // with B keeps A, until DestroyBanner clears the flag.
        sdk().setBannerPlacement(adUnit, placement);
    }
    sdk().showBanner(adUnit);
    // Shown at once: the notification does not wait for the ad to load.
    if (m_BannerEventsDummy) m_BannerEventsDummy->OnShown();
}

void MAXBanner::HideBanner() {
    sdk().hideBanner(AdUnitId());
    if (m_BannerEventsDummy) m_BannerEventsDummy->OnHidden();
}

void MAXBanner::DestroyBanner() {
    sdk().destroyBanner(AdUnitId());
    m_IsBannerRequested = false;
    if (m_BannerEventsDummy) {
        // Two events go out for one destroy, in this order: destroyed, then hidden. A listener
        // that tracks only visibility is therefore told as well.
        m_BannerEventsDummy->OnDestroyed();
        m_BannerEventsDummy->OnHidden();
    }
}

void MAXBanner::SimulateFailedBannerLoad() {
    if (!m_BannerEventsDummy) {
        // A failure can be simulated before any show; the new bundle is connected to the global
        // banner events so that the report has listeners to go to.
        m_BannerEventsDummy = std::make_shared<BannerEvents>();
        m_BannerEventsDummy->InjectCallBacks(AdsManagerBase::BannerEventsGlobal, true);
    }
    // The same way in as the SDK's own notification.
    RunOnMainThread(engine::Ref<MAXBanner>(this), [adUnit = AdUnitId()](MAXBanner& b) {
        b.onBannerAdLoadFailed(adUnit, k_SimulatedFailureCode);
    });
}

void MAXBanner::onBannerAdLoadFailed(const std::string& i_AdUnit, int i_Code) {
    // No retry: the failure is only reported.
    if (m_BannerEventsDummy) m_BannerEventsDummy->OnFailed(IAdNetworkError(i_Code, i_AdUnit));
}

void MAXBanner::onDestroy() {
    if (m_LoadFailedToken != 0) sdk().onBannerLoadFailed.unsubscribe(m_LoadFailedToken);
    // Back to 0, so a second teardown does not unsubscribe again.
    m_LoadFailedToken = 0;
}

} // namespace QuarrixSDKSlim

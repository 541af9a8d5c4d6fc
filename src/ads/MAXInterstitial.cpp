/*
 * Runs the load, show and reload cycle of one interstitial ad unit. Initialize subscribes to five
 * SDK notifications, and each is passed to the main thread, where a private handler updates the
 * retry state, asks for the next load or raises an event on the current bundle. ShowInterstitial
 * stores that bundle first, because the display and close notifications arrive later and carry no
 * bundle of their own. The simulate methods feed the same handlers without an SDK notification.
 */
#include "ads/MAXInterstitial.h"

#include <algorithm>
#include <cmath>

#include "ads/AdsManagerBase.h"
#include "ads/MAXMainThread.h"
#include "core/config/GameSettings.h"
#include "core/utils/Utils.h"
#include "engine/services/AdNetwork.h"

namespace QuarrixSDKSlim {

namespace {

engine::AdNetwork& sdk() {
    return engine::AdNetwork::instance();
}

} // namespace

std::string MAXInterstitial::AdUnitId() {
    const GameSettings* settings = GameSettings::Instance();
    if (!settings) return AdsMediationEditor::k_PleaseSet;
    return k_IsAndroid ? settings->AdsMediation.MAXInterstitialAdUnitIdAndroid
                       : settings->AdsMediation.MAXInterstitialAdUnitIdIOS;
}

void MAXInterstitial::Initialize() {
    // Stored tokens mean the handlers are already registered; registering twice would, for
    // example, count each failed load as two attempts and skip a backoff step.
    if (!m_SdkTokens.empty()) return;
    // No load here: the ads manager's delayed start asks for the first one.
    engine::Ref<MAXInterstitial> self(this);
    engine::AdNetwork& n = sdk();
    // The order of these five pushes is a contract with unsubscribeSdk, which matches tokens to
    // events by index.
    m_SdkTokens.push_back(n.onInterstitialLoaded.subscribe(
        [self](const std::string&) { RunOnMainThread(self, [](MAXInterstitial& i) { i.onLoaded(); }); }));
    m_SdkTokens.push_back(n.onInterstitialLoadFailed.subscribe([self](const std::string&, int) {
        RunOnMainThread(self, [](MAXInterstitial& i) { i.onLoadFailed(); });
    }));
    m_SdkTokens.push_back(
        n.onInterstitialDisplayFailed.subscribe([self](const std::string& i_AdUnit, int i_Code) {
            // Display failure is the one notification whose ad unit and code are kept, as they go
            // into the error given to the bundle; both are copied for the later run.
            RunOnMainThread(self,
                            [i_AdUnit, i_Code](MAXInterstitial& i) { i.onDisplayFailed(i_AdUnit, i_Code); });
        }));
    m_SdkTokens.push_back(n.onInterstitialDisplayed.subscribe(
        [self](const std::string&) { RunOnMainThread(self, [](MAXInterstitial& i) { i.onDisplayed(); }); }));
    m_SdkTokens.push_back(n.onInterstitialHidden.subscribe(
        [self](const std::string&) { RunOnMainThread(self, [](MAXInterstitial& i) { i.onHidden(); }); }));
}

void MAXInterstitial::LoadInterstitial() {
    sdk().loadInterstitial(AdUnitId());
}

bool MAXInterstitial::IsInterstitialAvailable() {
    return sdk().isInterstitialReady(AdUnitId());
}

void MAXInterstitial::ShowInterstitial(std::shared_ptr<InterstitialEvents> i_InterstitialEvents,
                                       bool i_IsDummyAd) {
    m_InterstitialEventsDummy = std::move(i_InterstitialEvents);
    if (i_IsDummyAd) {
        // Nothing is asked of the SDK; the dummy ad screens finish the flow.
        if (m_InterstitialEventsDummy) m_InterstitialEventsDummy->OnOpened();
        return;
    }
    // With nothing ready, the request becomes a load and ends here: no event is raised, and the ad
    // is not shown by itself once it arrives.
    if (!IsInterstitialAvailable()) {
        LoadInterstitial();
        return;
    }
    const std::string placement =
        !m_InterstitialEventsDummy || m_InterstitialEventsDummy->PlacementId == k_NoPlacement
            ? PlatformPlacementId()
            : m_InterstitialEventsDummy->PlacementId;
    sdk().showInterstitial(AdUnitId(), placement);
    // Opened means the display was requested. OnShownSuccess follows only when the SDK reports the
    // ad as displayed.
    if (m_InterstitialEventsDummy) m_InterstitialEventsDummy->OnOpened();
}

void MAXInterstitial::onLoaded() {
    // After failures with delays of 2, 4 and 8 seconds, a successful load makes the next failure
    // wait 2 seconds again instead of 16.
    m_RetryAttempt = 0;
}

void MAXInterstitial::onLoadFailed() {
    // 2, 4, 8, then every 16 seconds until a load succeeds.
    ++m_RetryAttempt;
    // The exponent is capped, not the counter: attempt 3 gives 2^3 = 8, attempt 4 gives 2^4 = 16,
    // and attempt 5 still gives 16.
    m_RetryDelay = std::pow(2.0, std::min(k_MaxRetryExponent, m_RetryAttempt));
    invoke(k_LoadInvokeName, m_RetryDelay, [this] { LoadInterstitial(); });
}

void MAXInterstitial::onDisplayFailed(const std::string& i_AdUnit, int i_Code) {
    if (m_InterstitialEventsDummy)
        m_InterstitialEventsDummy->OnShownFailed(IAdNetworkError(i_Code, i_AdUnit));
    // A failed display is not followed by onHidden here, so the replacement has to be requested at
    // this point.
    LoadInterstitial();
}

void MAXInterstitial::onDisplayed() {
    // The shown notification that the ads manager and analytics count.
    if (m_InterstitialEventsDummy) m_InterstitialEventsDummy->OnShownSuccess();
    // Paired with the unmute in onHidden; a change to one needs the same change in the other, or
    // the game stays silent after an ad.
    Utils::MuteAllAudioSources();
}

void MAXInterstitial::onHidden() {
    // The load is requested before OnClosed, so listeners to the close run with the next request
    // already made.
    LoadInterstitial();
    if (m_InterstitialEventsDummy) m_InterstitialEventsDummy->OnClosed();
    Utils::UnMuteAllAudioSources();
}

void MAXInterstitial::ensureBundle() {
    // A bundle from an earlier show is kept, so a simulated result reaches the caller that asked
    // for the ad.
    if (m_InterstitialEventsDummy) return;
    m_InterstitialEventsDummy = std::make_shared<InterstitialEvents>();
    m_InterstitialEventsDummy->InjectCallBacks(AdsManagerBase::InterstitialEventsGlobal, true);
}

void MAXInterstitial::SimulateShownSuccessAndClose() {
    ensureBundle();
    // The same way in as the SDK's own notifications: displayed, then hidden.
    engine::Ref<MAXInterstitial> self(this);
    RunOnMainThread(self, [](MAXInterstitial& i) { i.onDisplayed(); });
    // Queued after the displayed step so that muting comes before unmuting. This step also
    // requests a real load, as any close does.
    RunOnMainThread(self, [](MAXInterstitial& i) { i.onHidden(); });
}

void MAXInterstitial::SimulateFailedInterstitialLoad() {
    ensureBundle();
    // Counts as a genuine failure: it raises the retry attempt and schedules a load.
    RunOnMainThread(engine::Ref<MAXInterstitial>(this), [](MAXInterstitial& i) { i.onLoadFailed(); });
}

void MAXInterstitial::unsubscribeSdk() {
    // Acts only on a complete set. A sixth subscription in Initialize needs this count and the
    // index list below extended, otherwise the method returns early and every handler stays
    // registered.
    if (m_SdkTokens.size() != 5) return;
    engine::AdNetwork& n = sdk();
    n.onInterstitialLoaded.unsubscribe(m_SdkTokens[0]);
    n.onInterstitialLoadFailed.unsubscribe(m_SdkTokens[1]);
    n.onInterstitialDisplayFailed.unsubscribe(m_SdkTokens[2]);
    n.onInterstitialDisplayed.unsubscribe(m_SdkTokens[3]);
    n.onInterstitialHidden.unsubscribe(m_SdkTokens[4]);
    m_SdkTokens.clear();
}

void MAXInterstitial::onDestroy() {
    unsubscribeSdk();
}

} // namespace QuarrixSDKSlim

/*
 * Drives rewarded videos through the engine's AdNetwork singleton and turns its notifications into
 * calls on the event bundle given with the latest show request. Initialize subscribes once and
 * asks for the first load. A notification that matters is handed to RunOnMainThread, which leads
 * to a private handler that updates the state and raises the bundle. m_IsRVSuccess ties the steps
 * of one video together: showing clears it, a reward sets it, and the close reports it and clears
 * it again. The simulate methods enter through the same handlers.
 */
#include "ads/MAXRewardVideo.h"

#include <algorithm>
#include <cmath>

#include "ads/AdsManagerBase.h"
#include "ads/MAXMainThread.h"
#include "core/config/GameSettings.h"
#include "core/utils/Utils.h"
#include "engine/core/Coroutine.h"
#include "engine/services/AdNetwork.h"

namespace QuarrixSDKSlim {

namespace {

engine::AdNetwork& sdk() {
    return engine::AdNetwork::instance();
}

} // namespace

// Returns a reference, so the fallback is kept in a static; a local string would be gone when the
// caller reads it. Without settings the caller gets the k_PleaseSet text.
const std::string& MAXRewardVideo::AdUnitId() {
    static const std::string k_Unset = AdsMediationEditor::k_PleaseSet;
    const GameSettings* settings = GameSettings::Instance();
    if (!settings) return k_Unset;
    return k_IsAndroid ? settings->AdsMediation.MAXRewardVideoAdUnitIdAndroid
                       : settings->AdsMediation.MAXRewardVideoAdUnitIdIOS;
}

void MAXRewardVideo::Initialize() {
    // Held tokens mean the handlers are already in place. A second Initialize then only asks for
    // another load; subscribing again would run each handler twice per notification.
    if (m_SdkTokens.empty()) {
        engine::Ref<MAXRewardVideo> self(this);
        engine::AdNetwork& n = sdk();
        // The order of these pushes matters: unsubscribeSdk pairs tokens with events by index,
        // from 0 for loaded to 6 for the reward. A new subscription needs a matching change there,
        // including its count.
        m_SdkTokens.push_back(n.onRewardedLoaded.subscribe(
            [self](const std::string&) { RunOnMainThread(self, [](MAXRewardVideo& r) { r.onLoaded(); }); }));
        m_SdkTokens.push_back(n.onRewardedLoadFailed.subscribe([self](const std::string&, int) {
            RunOnMainThread(self, [](MAXRewardVideo& r) { r.onLoadFailed(); });
        }));
        m_SdkTokens.push_back(
            n.onRewardedDisplayFailed.subscribe([self](const std::string& i_AdUnit, int i_Code) {
                // The ad unit is captured by value because the task may run after the
                // notification, and the string it referred to, are gone.
                RunOnMainThread(
                    self, [i_AdUnit, i_Code](MAXRewardVideo& r) { r.onDisplayFailed(i_AdUnit, i_Code); });
            }));
        m_SdkTokens.push_back(n.onRewardedDisplayed.subscribe([self](const std::string&) {
            RunOnMainThread(self, [](MAXRewardVideo& r) { r.onDisplayed(); });
        }));
        // A click changes nothing in the game.
        m_SdkTokens.push_back(n.onRewardedClicked.subscribe([](const std::string&) {}));
        m_SdkTokens.push_back(n.onRewardedHidden.subscribe(
            [self](const std::string&) { RunOnMainThread(self, [](MAXRewardVideo& r) { r.onHidden(); }); }));
        m_SdkTokens.push_back(
            n.onRewardReceived.subscribe([self](const std::string&, const engine::AdReward&) {
                RunOnMainThread(self, [](MAXRewardVideo& r) { r.onRewardReceived(); });
            }));
    }
    LoadRewardVideo();
}

// Called at the start, by the retry timer, after a failed display and after a hide. The ad unit is
// looked up on each call, so changed settings apply from the next load.
void MAXRewardVideo::LoadRewardVideo() {
    sdk().loadRewardedAd(AdUnitId());
}

bool MAXRewardVideo::IsRewardVideoAvailable() {
    return sdk().isRewardedAdReady(AdUnitId());
}

// The new bundle is stored before any check, so even a call that ends up showing nothing replaces
// the previous one.
void MAXRewardVideo::ShowRewardVideo(std::shared_ptr<RewardVideoEvents> i_RewardVideoEvents,
                                     bool i_IsDummyAd) {
    m_RewardVideoEventsDummy = std::move(i_RewardVideoEvents);
    // A reward that arrives late for an earlier video must not pay this one.
    m_IsRVSuccess = false;
    // A dummy ad skips the availability check and the network, but mutes the sound and raises the
    // opened event as a real one does. Its reward and close have to be fed in separately, as
    // SimulateShownSuccessAndClose does.
    if (i_IsDummyAd) {
        RunOnMainThread(engine::Ref<MAXRewardVideo>(this), [](MAXRewardVideo& r) { r.onDisplayed(); });
        return;
    }
    // Not ready: nothing happens; the ads manager asks about availability first.
    if (!IsRewardVideoAvailable()) return;
    // A null bundle is allowed: the video is then shown under "None", and the handlers raise
    // nothing.
    const std::string placement =
        m_RewardVideoEventsDummy ? m_RewardVideoEventsDummy->PlacementId : k_NoPlacement;
    sdk().showRewardedAd(AdUnitId(), placement);
}

// Starts the backoff afresh, so the next failure waits 2 seconds again.
void MAXRewardVideo::onLoaded() {
    m_RetryAttempt = 0;
}

void MAXRewardVideo::onLoadFailed() {
    // 2, 4, 8, then every 16 seconds until a load succeeds.
    ++m_RetryAttempt;
    // The cap is on the exponent, not on the counter: attempt 3 waits 2^3 = 8 seconds, while
    // attempt 7 uses min(4, 7) = 4 and waits 16.
    m_RetryDelay = std::pow(2.0, std::min(k_MaxRetryExponent, m_RetryAttempt));
    invoke(k_LoadInvokeName, m_RetryDelay, [this] { LoadRewardVideo(); });
}

// Each mute needs an unmute later, from CloseAfterHidden or onDisplayFailed. A new way of ending a
// video must do the same, or the game stays silent.
void MAXRewardVideo::onDisplayed() {
    Utils::MuteAllAudioSources();
    if (m_RewardVideoEventsDummy) m_RewardVideoEventsDummy->OnOpened();
}

// The game hears of the reward at once; the flag keeps it for the close, which reports it a second
// time as its result.
void MAXRewardVideo::onRewardReceived() {
    m_IsRVSuccess = true;
    if (m_RewardVideoEventsDummy) m_RewardVideoEventsDummy->OnSuccess();
}

// The ad unit becomes the error's description, so code 100 reads as "100 : " followed by the ad
// unit.
void MAXRewardVideo::onDisplayFailed(const std::string& i_AdUnit, int i_Code) {
    LoadRewardVideo();
    // No close follows a display failure.
    if (m_RewardVideoEventsDummy) m_RewardVideoEventsDummy->OnFailed(IAdNetworkError(i_Code, i_AdUnit));
    Utils::UnMuteAllAudioSources();
}

namespace {

// Reloads at once, then closes after a short real-time wait, so a reward the SDK reports just
// after the hidden notification still counts for this close.
engine::Coroutine closeAfterRewardWindow(engine::Ref<MAXRewardVideo> i_Self) {
    if (MAXRewardVideo* self = i_Self.get()) self->LoadRewardVideo();
    co_await engine::waitSecondsRealtime(MAXRewardVideo::k_CloseDelaySeconds);
    // The Ref is asked again after the wait because the component may have been destroyed
    // meanwhile; the close is then dropped.
    if (MAXRewardVideo* self = i_Self.get()) self->CloseAfterHidden();
}

} // namespace

void MAXRewardVideo::onHidden() {
    startCoroutine(closeAfterRewardWindow(engine::Ref<MAXRewardVideo>(this)));
}

void MAXRewardVideo::CloseAfterHidden() {
    // Read and cleared before the handlers run, so the result counts for this close only and
    // nothing set during the raise is wiped afterwards.
    const bool success = m_IsRVSuccess;
    m_IsRVSuccess = false;
    if (m_RewardVideoEventsDummy) m_RewardVideoEventsDummy->OnClosed(success);
    Utils::UnMuteAllAudioSources();
}

// A simulation may run before any video was requested. The bundle made here holds just the global
// subscribers and the placement "None"; an existing bundle is left as it is.
void MAXRewardVideo::ensureBundle() {
    if (m_RewardVideoEventsDummy) return;
    m_RewardVideoEventsDummy = std::make_shared<RewardVideoEvents>();
    m_RewardVideoEventsDummy->InjectCallBacks(AdsManagerBase::RewardVideoEventsGlobal, true);
}

void MAXRewardVideo::SimulateShownSuccessAndClose() {
    ensureBundle();
    // The same way in as the SDK's own notifications: reward received, then hidden.
    engine::Ref<MAXRewardVideo> self(this);
    // The reward has to go first, so that the flag is already true when the close reads it 0.05 s
    // after the hide.
    RunOnMainThread(self, [](MAXRewardVideo& r) { r.onRewardReceived(); });
    RunOnMainThread(self, [](MAXRewardVideo& r) { r.onHidden(); });
}

void MAXRewardVideo::SimulateFailedRewardVideoLoad() {
    ensureBundle();
    engine::Ref<MAXRewardVideo> self(this);
    // The init-capture copies the id, since AdUnitId returns a reference into the settings that
    // might not last until the task runs.
    RunOnMainThread(self, [adUnit = AdUnitId()](MAXRewardVideo& r) {
        r.onDisplayFailed(adUnit, k_SimulatedFailureCode);
    });
    RunOnMainThread(self, [](MAXRewardVideo& r) { r.onHidden(); });
}

void MAXRewardVideo::unsubscribeSdk() {
    // Initialize adds seven tokens together, so any other size, normally zero, means there is
    // nothing to remove.
    if (m_SdkTokens.size() != 7) return;
    engine::AdNetwork& n = sdk();
    n.onRewardedLoaded.unsubscribe(m_SdkTokens[0]);
    n.onRewardedLoadFailed.unsubscribe(m_SdkTokens[1]);
    n.onRewardedDisplayFailed.unsubscribe(m_SdkTokens[2]);
    n.onRewardedDisplayed.unsubscribe(m_SdkTokens[3]);
    n.onRewardedClicked.unsubscribe(m_SdkTokens[4]);
    n.onRewardedHidden.unsubscribe(m_SdkTokens[5]);
    n.onRewardReceived.unsubscribe(m_SdkTokens[6]);
    // With the list empty, a repeated call stops at the size check and a later Initialize can
    // subscribe again.
    m_SdkTokens.clear();
}

void MAXRewardVideo::onDestroy() {
    unsubscribeSdk();
}

} // namespace QuarrixSDKSlim

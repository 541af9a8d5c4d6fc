/*
 * Drives a hidden panel of ad test buttons. Taps on the entry control are counted into a series,
 * and a complete series activates the panel, which refreshes its dummy-ads label each time it is
 * enabled. Show, hide, load and destroy buttons go through the ads manager and so meet its checks,
 * while the failure buttons reach past it to the network's own ad objects. The small lookup
 * helpers return null when something is absent, which turns a button press into a no-op.
 */
#include "ads/AdsDebugButtons.h"

#include "ads/AdsManager.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/RemoteSettingsConfig.h"
#include "core/config/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace QuarrixSDKSlim {

namespace {

// There is no authoring editor on this platform, where the panel would start open.
constexpr bool k_IsEditor = false;

AdsMediation* adsConfiguration() {
    glidepath::GameConfig* config = glidepath::GameConfig::Instance();
    return config ? &config->AdsMediation : nullptr;
}

// A missing configuration counts as dummy ads being off.
bool useDummyAds() {
    const AdsMediation* ads = adsConfiguration();
    return ads && ads->UseDummyAdsOnDevice();
}

// The instance is tested before it is fetched, so the buttons also work in a scene that has no ads
// manager.
AdsManagerBase* ads() {
    return glidepath::AdsManager::IsInstanceNull() ? nullptr : &glidepath::AdsManager::Instance();
}

IMediationNetwork* network() {
    AdsManagerBase* manager = ads();
    return manager ? manager->IMediationNetwork.get() : nullptr;
}

} // namespace

std::string AdsDebugButtons::FormatDummyAdsState(const std::string& i_Format, bool i_State) {
    std::string text = i_Format;
    const std::string value = i_State ? "True" : "False";
    const std::string placeholder = k_FormatPlaceholder;
    // The search resumes after the inserted value, so replaced text is not scanned again. "Dummy:
    // {0}, {0}" with true becomes "Dummy: True, True".
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
    return text;
}

void AdsDebugButtons::awake() {
    // The panel starts hidden; the entry gesture opens it.
    if (!k_IsEditor) gameObject().setActive(false);
    // The label's first text is kept as the format, because later updates overwrite the label and
    // its placeholder with it.
    if (engine::Text* label = ForceDummyAds.get(); label && m_ForceDummyAdsFormat.empty())
        m_ForceDummyAdsFormat = label->text();
}

void AdsDebugButtons::onEnable() {
    if (engine::Text* label = ForceDummyAds.get())
        label->setText(FormatDummyAdsState(m_ForceDummyAdsFormat, useDummyAds()));
}

void AdsDebugButtons::TryOpenTestSuiteClicked() {
    if (!AdsManagerBase::RemoteConfig().IsTestSuiteEnabled.Value() && !k_IsEditor) return;
    const float now = engine::Time::realtimeSinceStartup();
    // A negative time means no tap has happened yet, so the first tap always starts a series.
    const bool continuesSeries =
        m_TimeFromLastClick >= 0.0f && now - m_TimeFromLastClick <= AllowedLastClickDeltaTime;
    if (continuesSeries) {
        --ClickCounter;
        if (ClickCounter <= 0) open();
    } else {
        // The tap that starts a series counts as its first. With the default of 5 the counter
        // becomes 4, and four more quick taps bring it to 0 and open the panel.
        ClickCounter = ClickCounterDefault - 1;
    }
    // Stored on both branches: the allowed gap runs from the previous tap, not from the start of
    // the series.
    m_TimeFromLastClick = now;
}

void AdsDebugButtons::open() {
    gameObject().setActive(true);
    // Refilled so that further taps do not open the panel again at once.
    ClickCounter = ClickCounterDefault;
    if (!glidepath::AnalyticsManager::IsInstanceNull())
        glidepath::AnalyticsManager::Instance().LogEvent("TestSuite", "ShowingAdsDebugButtons", "None", 0);
}

void AdsDebugButtons::Close() {
    gameObject().setActive(false);
    ClickCounter = ClickCounterDefault;
}

void AdsDebugButtons::ShowMediationDebugPanel() {
    if (AdsManagerBase* manager = ads()) manager->ShowMediationDebugPanel();
}

void AdsDebugButtons::ToggleForceDummyAds(engine::Text* i_Text) {
    if (AdsMediation* config = adsConfiguration()) config->ToggleForceUseDummyAdsOnDevice();
    // The state is read back after the toggle, so the label shows what the configuration now
    // answers.
    if (i_Text) i_Text->setText(FormatDummyAdsState(m_ForceDummyAdsFormat, useDummyAds()));
}

void AdsDebugButtons::TestShowBanner() {
    if (AdsManagerBase* manager = ads())
        manager->ShowBanner(nullptr, k_NoPlacement, nullptr, nullptr, nullptr);
}

void AdsDebugButtons::TestFailBanner() {
    if (IMediationNetwork* n = network())
        if (IBanner* banner = n->Banner().get()) banner->SimulateFailedBannerLoad();
}

void AdsDebugButtons::TestHideBanner() {
    if (AdsManagerBase* manager = ads()) manager->HideBanner();
}

void AdsDebugButtons::TestDestroyBanner() {
    if (AdsManagerBase* manager = ads()) manager->DestroyBanner();
}

void AdsDebugButtons::TestLoadInterstitial() {
    if (AdsManagerBase* manager = ads()) manager->LoadInterstitial();
}

void AdsDebugButtons::TestShowInterstitial() {
    if (AdsManagerBase* manager = ads())
        manager->ShowInterstitial(nullptr, k_NoPlacement, nullptr, nullptr, nullptr);
}

void AdsDebugButtons::TestFailInterstitial() {
    if (IMediationNetwork* n = network())
        if (IInterstitial* interstitial = n->Interstitial().get())
            interstitial->SimulateFailedInterstitialLoad();
}

void AdsDebugButtons::TestShowRewardVideo() {
    if (AdsManagerBase* manager = ads())
        manager->ShowRewardVideo([](const std::string&) {}, k_TestPlacement, nullptr, nullptr, nullptr);
}

void AdsDebugButtons::TestFailShowRewardVideo() {
    if (IMediationNetwork* n = network())
        if (IRewardVideo* rewardVideo = n->RewardVideo().get()) rewardVideo->SimulateFailedRewardVideoLoad();
}

} // namespace QuarrixSDKSlim

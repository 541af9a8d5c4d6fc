/*
 * Shows placeholder screens when an interstitial or rewarded video opens and turns clicks on their
 * buttons into simulate calls on the mediation network. The global open events activate a screen;
 * a click then looks up the network afresh and asks the matching ad part to finish. These
 * subscriptions exist only while the screens are enabled, and the dummy-ads change event adds or
 * drops them at run time.
 */
#include "ads/AdsScreensDummy.h"

#include "ads/AdsManager.h"
#include "core/config/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace QuarrixSDKSlim {

namespace {

// Null while there is no game config; dummy ads then read as off and the restore in onDestroy is
// skipped.
AdsMediation* adsConfiguration() {
    glidepath::GameConfig* config = glidepath::GameConfig::Instance();
    return config ? &config->AdsMediation : nullptr;
}

bool useDummyAds() {
    const AdsMediation* ads = adsConfiguration();
    return ads && ads->UseDummyAdsOnDevice();
}

// Null without an ads manager or without a network, in which case a button click does nothing.
IMediationNetwork* network() {
    if (glidepath::AdsManager::IsInstanceNull()) return nullptr;
    return glidepath::AdsManager::Instance().IMediationNetwork.get();
}

template <class Part, class Fn> void withPart(const engine::Ref<Part>& i_Part, Fn i_Action) {
    if (Part* part = i_Part.get()) i_Action(*part);
}

// A token of 0 stands for no subscription. It is zeroed even when the button is already gone, so a
// second call does nothing.
void unsubscribeClick(const engine::Ref<engine::Button>& i_Button, std::uint64_t& io_Token) {
    if (engine::Button* button = i_Button.get(); button && io_Token != 0)
        button->onClick.unsubscribe(io_Token);
    io_Token = 0;
}

} // namespace

bool AdsScreensDummy::m_IsAdsScreensDummyEnabled() const {
    return m_IsAdsScreensDummyEnabledEditor || useDummyAds();
}

void AdsScreensDummy::awake() {
    // Holds the configured switch alone, without the editor flag, because onDestroy writes this
    // value back to the configuration.
    m_OriginalUseDummyAdsOnDeviceValue = useDummyAds();
    // Subscribed even while dummy ads are off, since this event is what lets a later switch-on
    // register the handlers.
    AdsMediation::OnUseDummyAdsOnDeviceFromTestSuiteChangeEvent().subscribe(
        this, &AdsScreensDummy::onUseDummyAdsOnDeviceFromTestSuiteChangeEvent);
    registerHandlers();
}

void AdsScreensDummy::registerHandlers() {
    // The flag stops a second call from subscribing again, which would overwrite the click tokens
    // and leave the first subscriptions impossible to remove.
    if (!m_IsAdsScreensDummyEnabled() || m_IsRegistered) return;
    m_IsRegistered = true;
    AdsManagerBase::InterstitialEventsGlobal.OpenEvent.subscribe(this,
                                                                 &AdsScreensDummy::OnInterstitialOpened);
    AdsManagerBase::RewardVideoEventsGlobal.OpenEvent.subscribe(this, &AdsScreensDummy::OnRewardVideoOpened);
    if (engine::Button* b = InterstitialScreenCloseButton.get())
        m_InterstitialCloseToken = b->onClick.subscribe(*this, [this] { interstitialClosedButtonClick(); });
    if (engine::Button* b = RewardVideoScreenCloseButton.get())
        m_RewardVideoCloseToken = b->onClick.subscribe(*this, [this] { rewardVideoClosedButtonClick(); });
    if (engine::Button* b = RewardVideoScreenFailButton.get())
        m_RewardVideoFailToken = b->onClick.subscribe(*this, [this] { rewardVideoClosedFailClick(); });
}

// May run when nothing was registered: the click tokens are then 0 and are skipped.
void AdsScreensDummy::unregisterHandlers() {
    m_IsRegistered = false;
    AdsManagerBase::InterstitialEventsGlobal.OpenEvent.unsubscribe(this,
                                                                   &AdsScreensDummy::OnInterstitialOpened);
    AdsManagerBase::RewardVideoEventsGlobal.OpenEvent.unsubscribe(this,
                                                                  &AdsScreensDummy::OnRewardVideoOpened);
    unsubscribeClick(InterstitialScreenCloseButton, m_InterstitialCloseToken);
    unsubscribeClick(RewardVideoScreenCloseButton, m_RewardVideoCloseToken);
    unsubscribeClick(RewardVideoScreenFailButton, m_RewardVideoFailToken);
}

void AdsScreensDummy::onUseDummyAdsOnDeviceFromTestSuiteChangeEvent(bool i_IsDummyAds) {
    // Dropping first also clears m_IsRegistered, so a repeated true still ends with a single set
    // of subscriptions.
    unregisterHandlers();
    // registerHandlers tests the switch itself, so the switch must already read true when this
    // event arrives, unless the editor flag is set.
    if (i_IsDummyAds) registerHandlers();
}

void AdsScreensDummy::OnInterstitialOpened(const std::string&) {
    if (engine::GameObject* screen = InterstitialScreen.get()) screen->setActive(true);
}

void AdsScreensDummy::OnRewardVideoOpened(const std::string&) {
    if (engine::GameObject* screen = RewardVideoScreen.get()) screen->setActive(true);
}

void AdsScreensDummy::interstitialClosedButtonClick() {
    if (IMediationNetwork* n = network())
        withPart(n->Interstitial(), [](IInterstitial& i) { i.SimulateShownSuccessAndClose(); });
}

void AdsScreensDummy::rewardVideoClosedButtonClick() {
    if (IMediationNetwork* n = network())
        withPart(n->RewardVideo(), [](IRewardVideo& r) { r.SimulateShownSuccessAndClose(); });
}

void AdsScreensDummy::rewardVideoClosedFailClick() {
    if (IMediationNetwork* n = network())
        withPart(n->RewardVideo(), [](IRewardVideo& r) { r.SimulateFailedRewardVideoLoad(); });
}

void AdsScreensDummy::onDestroy() {
    // Comes before the switch is restored, so a change event raised by that write could not
    // register handlers on a component being destroyed.
    AdsMediation::OnUseDummyAdsOnDeviceFromTestSuiteChangeEvent().unsubscribe(
        this, &AdsScreensDummy::onUseDummyAdsOnDeviceFromTestSuiteChangeEvent);
    unregisterHandlers();
    // Puts the switch back as it was when this component was created.
    if (AdsMediation* ads = adsConfiguration())
        ads->SetForceUseDummyAdsOnDevice(m_OriginalUseDummyAdsOnDeviceValue);
}

} // namespace QuarrixSDKSlim

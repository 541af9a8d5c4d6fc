#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace QuarrixSDKSlim {

// The hidden panel of ad test buttons. It opens after ClickCounterDefault taps of a hidden
// control, each within AllowedLastClickDeltaTime seconds of real time of the one before, when
// the remote "IsTestSuiteEnabled" allows it; its buttons call the ads manager and the network.
class AdsDebugButtons : public engine::Behaviour {
  public:
    static constexpr const char* k_TestPlacement = "TestPlacement";
    static constexpr const char* k_FormatPlaceholder = "{0}";

    int ClickCounterDefault = 5;
    float AllowedLastClickDeltaTime = 0.5f;
    int ClickCounter = -1;
    engine::Ref<engine::Text> ForceDummyAds;

    // One tap of the hidden entry.
    void TryOpenTestSuiteClicked();
    void Close();
    void ShowMediationDebugPanel();
    void ToggleForceDummyAds(engine::Text* i_Text);
    void TestShowBanner();
    void TestFailBanner();
    void TestHideBanner();
    void TestDestroyBanner();
    void TestLoadInterstitial();
    void TestShowInterstitial();
    void TestFailInterstitial();
    void TestShowRewardVideo();
    void TestFailShowRewardVideo();

    // The format with "{0}" replaced by "True" or "False".
    static std::string FormatDummyAdsState(const std::string& i_Format, bool i_State);

  protected:
    void awake() override;
    void onEnable() override;

  private:
    void open();

    float m_TimeFromLastClick = -1.0f;
    std::string m_ForceDummyAdsFormat;
};

} // namespace QuarrixSDKSlim

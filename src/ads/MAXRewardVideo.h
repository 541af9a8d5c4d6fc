#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ads/MediationNetwork.h"

namespace QuarrixSDKSlim {

// The rewarded-video part of the MAX adapter. It keeps one video loading or loaded from its
// initialisation on, reloading after every display and retrying failed loads with the same
// capped backoff as interstitials. The close waits 0.05 s of real time after the SDK's hidden
// notification, so a reward reported just after it still counts.
class MAXRewardVideo : public IRewardVideo {
  public:
    static constexpr const char* ClassName = "MAXRewardVideo";
    static constexpr const char* k_LoadInvokeName = "LoadRewardVideo";
    static constexpr int k_MaxRetryExponent = 4;
    static constexpr double k_CloseDelaySeconds = 0.05;
    static constexpr int k_SimulatedFailureCode = 100;

    std::shared_ptr<RewardVideoEvents> m_RewardVideoEventsDummy;
    bool m_IsRVSuccess = false;
    int m_RetryAttempt = 0;
    double m_RetryDelay = 0;

    // Refers into the settings, which may be reloaded: use it at once, keep a copy to hold it.
    static const std::string& AdUnitId();

    void Initialize() override;
    bool IsRewardVideoAvailable() override;
    void ShowRewardVideo(std::shared_ptr<RewardVideoEvents> i_RewardVideoEvents, bool i_IsDummyAd) override;
    void LoadRewardVideo();
    void SimulateShownSuccessAndClose() override;
    void SimulateFailedRewardVideoLoad() override;
    // The close that follows the hidden notification after the reward window.
    void CloseAfterHidden();

  protected:
    void onDestroy() override;

  private:
    void onLoaded();
    void onLoadFailed();
    void onDisplayFailed(const std::string& i_AdUnit, int i_Code);
    void onDisplayed();
    void onHidden();
    void onRewardReceived();
    void ensureBundle();
    void unsubscribeSdk();

    std::vector<std::uint64_t> m_SdkTokens;
};

} // namespace QuarrixSDKSlim

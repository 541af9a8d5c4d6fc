#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
} // namespace engine

namespace QuarrixSDKSlim {

// Full-screen placeholder screens shown instead of interstitials and rewarded videos while dummy
// ads are on. Their buttons finish each ad through the network's simulate operations, so the ads
// manager, pacing, buttons and analytics hear the same notifications as with a real ad. The
// screens' own buttons hide them.
class AdsScreensDummy : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> InterstitialScreen;
    engine::Ref<engine::GameObject> RewardVideoScreen;
    engine::Ref<engine::Button> InterstitialScreenCloseButton;
    engine::Ref<engine::Button> RewardVideoScreenCloseButton;
    engine::Ref<engine::Button> RewardVideoScreenFailButton;
    bool m_IsAdsScreensDummyEnabledEditor = false;

    bool m_IsAdsScreensDummyEnabled() const;
    bool IsRegistered() const { return m_IsRegistered; }

    void OnInterstitialOpened(const std::string& i_Placement);
    void OnRewardVideoOpened(const std::string& i_Placement);
    void interstitialClosedButtonClick();
    void rewardVideoClosedButtonClick();
    void rewardVideoClosedFailClick();
    void onUseDummyAdsOnDeviceFromTestSuiteChangeEvent(bool i_IsDummyAds);

  protected:
    void awake() override;
    void onDestroy() override;

  private:
    void registerHandlers();
    void unregisterHandlers();

    bool m_OriginalUseDummyAdsOnDeviceValue = false;
    bool m_IsRegistered = false;
    std::uint64_t m_InterstitialCloseToken = 0;
    std::uint64_t m_RewardVideoCloseToken = 0;
    std::uint64_t m_RewardVideoFailToken = 0;
};

} // namespace QuarrixSDKSlim

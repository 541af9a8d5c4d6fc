#pragma once

#include <functional>
#include <string>

#include "ads/eRewardVideoCallResult.h"
#include "ui/buttons/ExtendedButton_FadeAnim.h"

namespace QuarrixSDKSlim {

// A button that shows a rewarded video and, while it follows availability, is tappable exactly
// when a video is loaded. The claim and revive offers use it.
class ExtendedButton_RV : public engine::Cloneable<ExtendedButton_RV, ExtendedButton_FadeAnim> {
  public:
    using Action = std::function<void()>;
    using RewardVideoCallResult = std::function<void(eRewardVideoCallResult i_Result)>;

    ExtendedButton_RV() = default;
    ExtendedButton_RV(const ExtendedButton_RV& other);

    // Sets up with availability tracking; a second call before ResetState changes nothing.
    void Setup(RewardVideoCallResult i_RewardVideoCallResult, Action i_CloseWithSuccessCallback,
               Action i_CloseWithFailCallback, const std::string& i_PlacementID,
               InteractivityChangedCallback i_OnInteractivityChanged = {});
    // The fade-in form: availability tracking starts when the delay ends.
    void Setup(const TweenData& i_TweenData, RewardVideoCallResult i_RewardVideoCallResult,
               Action i_CloseWithSuccessCallback, Action i_CloseWithFailCallback,
               const std::string& i_PlacementID, InteractivityChangedCallback i_OnInteractivityChanged = {});

    // True: follow availability; false: stop following and stay off.
    void SetInteractable(bool i_Value) override;
    void SetInteractable(bool i_Value, eButtonInteractivityChangeReason i_Reason) override;
    void OnFadeAnimDelayCallback() override;
    void ResetState() override;

    virtual void onRewardVideoAvailabilityChange(bool i_Value);

    bool IsFollowingAvailability() const { return m_IsAutoInteractivityEventSetup; }
    bool IsShowingAd() const { return m_IsShowingAd; }

    bool DisableButtonAfterAdShown = true;
    bool DisableVisualOnClick = true;

    using engine::Button::setInteractable;
    using ExtendedButton_FadeAnim::Setup;

  protected:
    void onDestroy() override;

  private:
    // The click handler, shared by both set-ups.
    ClickHandler clickHandler(RewardVideoCallResult i_RewardVideoCallResult,
                              Action i_CloseWithSuccessCallback, Action i_CloseWithFailCallback,
                              std::string i_PlacementID);
    void onSuccess(const Action& i_CloseWithSuccessCallback);
    void onFail(const Action& i_CloseWithFailCallback);
    void setAutoInteractivityEvent(bool i_Value);
    void setInteractable(bool i_Value, eButtonInteractivityChangeReason i_Reason);
    static bool isRewardVideoLoaded();

    bool m_IsShowingAd = false;
    bool m_IsAutoInteractivityEventSetup = false;
};

} // namespace QuarrixSDKSlim

#pragma once

#include <functional>

#include "core/config/TweenData.h"
#include "ui/buttons/ExtendedButton.h"

namespace QuarrixSDKSlim {

// A button that starts each setup invisible and inert, becomes tappable after the tween's delay
// (real time) and fades in over its duration (the no-thanks buttons of the result screens).
class ExtendedButton_FadeAnim : public engine::Cloneable<ExtendedButton_FadeAnim, ExtendedButton> {
  public:
    ExtendedButton_FadeAnim();
    ExtendedButton_FadeAnim(const ExtendedButton_FadeAnim& other);

    using ExtendedButton::Setup;
    void Setup(const TweenData& i_TweenData, ClickHandler i_OnClick = {}, PointerHandler i_OnDownEvent = {},
               PointerHandler i_OnUpEvent = {}, PointerHandler i_OnBeginDragEvent = {},
               PointerHandler i_OnDragEvent = {}, PointerHandler i_OnEndDragEvent = {},
               InteractivityChangedCallback i_OnInteractivityChanged = {});

    virtual void OnFadeAnimDelayCallback();
    virtual void FadeButton(bool i_Enable, const TweenData& i_TweenData, std::function<void()> i_OnComplete);
    void ResetState() override;

    // Tween ids of the pending delay and the fade: the button's instance number, and that
    // number written twice in a row.
    int FadeDelayID() const { return m_InstanceNumber; }
    int FadeAnimID() const;

  private:
    int m_InstanceNumber;
};

} // namespace QuarrixSDKSlim

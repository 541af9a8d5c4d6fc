#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace QuarrixSDKSlim {

// The countdown overlay shown before a real interstitial: it counts StepCount down to 0, one
// step every DelayPerStep seconds of real time, asks for the interstitial when 0 is displayed
// and hides one step later. Real time, so a paused game does not stall the ad.
class AdsInterstitialPreview : public engine::Behaviour {
  public:
    bool IsEnabled = true;
    int StepCount = 3;
    float DelayPerStep = 0.5f;
    engine::Ref<engine::GameObject> Root;
    engine::Ref<engine::Text> CountText;

    // Starts the countdown; with the overlay switched off both callbacks run at once.
    void Show(std::function<void()> i_ShowCallback, std::function<void()> i_CloseCallback);
    // Finds Root ("Root") and CountText (on "Count").
    void SetRefs();

    bool IsShowing() const { return static_cast<bool>(m_Countdown); }

  protected:
    void awake() override;

  private:
    engine::Coroutine countdown();
    void display(int i_Step);
    void close();

    std::function<void()> m_ShowCallback;
    std::function<void()> m_CloseCallback;
    engine::CoroutineId m_Countdown;
};

} // namespace QuarrixSDKSlim

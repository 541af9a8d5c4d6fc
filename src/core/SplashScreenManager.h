#pragma once

#include "core/Singleton.h"
#include "engine/core/Event.h"

namespace glidepath {

// The publisher's splash: the logo fades out, then the background. There is no drawing here;
// the two opacities are what the splash canvas shows.
class SplashScreenManager : public QuarrixSDKSlim::Singleton<SplashScreenManager> {
  public:
    engine::Event<> OnSplashScreenShownStart;
    engine::Event<> OnSplashScreenShownFinished;

    bool ShowSplash = false;         // on a device
    bool ShowSplashOnEditor = false; // inside the editor; never read on this platform
    bool IsFinished = true;
    float LogoFadeDuration = 0.5f;
    float LogoFadeDelay = 1.0f;
    float BackgroundFadeDuration = 0.5f;
    float BackgroundFadeDelay = 0.2f;

    float LogoOpacity() const { return m_LogoOpacity; }
    float BackgroundOpacity() const { return m_BackgroundOpacity; }

  protected:
    void OnAwakeEvent() override;

  private:
    engine::Coroutine showSplash();

    float m_LogoOpacity = 0.0f;
    float m_BackgroundOpacity = 0.0f;
};

} // namespace glidepath

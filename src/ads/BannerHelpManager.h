#pragma once

#include "core/Singleton.h"

namespace engine {
class RectTransform;
}

namespace QuarrixSDKSlim {

// Knows whether a banner is showing and how tall it is in a canvas's units, for layout code
// that must keep clear of it.
class BannerHelpManager : public Singleton<BannerHelpManager> {
  public:
    // 0 while no banner shows; otherwise the banner's height in pixels over the canvas's vertical
    // scale (0 for a canvas scaled to nothing).
    float GetBannerSize(const engine::RectTransform& i_Canvas) const;

    bool IsHaveBanner() const { return m_IsHaveBanner; }

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    void onBannerShown() { m_IsHaveBanner = true; }
    void onBannerHidden() { m_IsHaveBanner = false; }

    bool m_IsHaveBanner = false;
};

} // namespace QuarrixSDKSlim

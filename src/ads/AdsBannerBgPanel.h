#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
class UiImage;
} // namespace engine

namespace QuarrixSDKSlim {

// A background image behind the banner, which the ad SDK draws at the bottom centre: shown
// while a banner is, as tall as the banner, and resized when the screen's size changes. It
// hears the banner through the ads manager's global banner bundle.
class AdsBannerBgPanel : public engine::Behaviour {
  public:
    using StateUpdatedListener = engine::Event<AdsBannerBgPanel&>;

    // Raised whenever the panel is shown, resized or hidden. Holds one empty handler from the
    // start, so a raise never meets an empty list.
    static StateUpdatedListener& StateUpdatedListeners();

    // The banner's height in pixels on a screen of that height and density: 90, 50 or 32
    // density-independent units as the screen is taller than 720, taller than 400 or not,
    // times dpi / 160, rounded to the nearest pixel (halves to even).
    static int BannerHeightInPixels(float i_Dpi, float i_ScreenHeight);

    engine::Ref<engine::UiImage> BannerBgPanelImage;

    void OnBannerShown(const std::string& i_PlacementId);
    void OnBannerHidden(const std::string& i_PlacementId);

    bool IsBannerShown() const { return m_IsBannerShown; }

  protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

  private:
    void onRemoteSettingsUpdated(bool) {}

    engine::Ref<engine::RectTransform> m_RectTransform;
    engine::Ref<engine::Canvas> m_AdsCanvas;
    engine::Ref<engine::Camera> m_MainCamera;
    int m_OldWidth = 0;
    int m_Oldheight = 0;
    bool m_IsBannerShown = false;
    float m_DPI = 0;
    float m_ScreenHeight = 0;
};

} // namespace QuarrixSDKSlim

#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"

namespace engine {

class GameObject;
class Text;
class Button;
class UiImage;

// What the ad network draws over the game, on a canvas above every other: the full-screen
// placeholder of an interstitial or rewarded ad (a dark overlay with the kind, the placement,
// a countdown in real time and a close button, taking every pointer while it is up), the banner
// at the bottom centre once one has loaded and is shown, and the debugger panel.
class AdNetworkView : public Behaviour {
  public:
    // Above every canvas of the game.
    static constexpr int kSortingOrder = 30000;
    // The banner's size in density-independent units, by the screen's height in them.
    static constexpr float kTallScreenDp = 720.0f;
    static constexpr float kMediumScreenDp = 400.0f;
    static constexpr float kLeaderboardWidthDp = 728.0f;
    static constexpr float kLeaderboardHeightDp = 90.0f;
    static constexpr float kBannerWidthDp = 320.0f;
    static constexpr float kBannerHeightDp = 50.0f;
    static constexpr float kSmallBannerHeightDp = 32.0f;

    // Builds the canvas and its hidden panels on this object.
    void build();

    void openFullScreen(const std::string& kind, const std::string& placement, double seconds);
    void closeFullScreen();
    bool isFullScreenOpen() const;
    // Real seconds left on the countdown (0 once it has run out).
    double secondsLeft() const { return m_secondsLeft; }

    void openDebugger();
    void closeDebugger();
    bool isDebuggerOpen() const;

    // Window-pixel centres of the two close buttons, for scripted taps and tests.
    Vec2 closeButtonWindowPosition() const;
    Vec2 debuggerCloseButtonWindowPosition() const;
    // The banner strip, when it is drawn.
    bool isBannerDrawn() const;

  protected:
    void update() override;

  private:
    void refreshBanner();

    Ref<GameObject> m_fullScreen;
    Ref<Text> m_kind;
    Ref<Text> m_placement;
    Ref<Text> m_countdown;
    Ref<Button> m_close;
    Ref<GameObject> m_banner;
    Ref<UiImage> m_bannerImage;
    Ref<Text> m_bannerText;
    Ref<GameObject> m_debugger;
    Ref<Text> m_debuggerText;
    Ref<Button> m_debuggerClose;
    double m_seconds = 0;
    double m_openedAt = 0;
    double m_secondsLeft = 0;
    bool m_countdownDone = true;
};

} // namespace engine

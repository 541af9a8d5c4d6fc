#pragma once

#include <string>
#include <vector>

#include "ads/AdConfiguration.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class RectTransform;
class Text;
class VideoPlayer;
} // namespace engine

namespace glidepath {
class GameManager;
}

namespace QuarrixSDKSlim {

// The cross-promotion window: a small panel with a looping clip of another app, a line of
// promotional text, a play button and a close button. Tapping the clip or the play button opens
// the app's store page. From the second run on the window shows at every level load until it is
// closed; after a close it returns only once ShowGameOverCountdown final failures or
// ShowGameWonCountdown completions have happened since. A level start always hides it.
//
// The component sits on the window object itself and hears the level events from creation to
// destruction, also while the window is hidden, so it can count and come back.
class CrossPromoVid : public engine::Behaviour {
  public:
    static constexpr float k_SlideSeconds = 0.25f;

    engine::Ref<engine::Button> m_PlayBtn;
    engine::Ref<engine::Button> m_CloseBtn;
    engine::Ref<engine::RectTransform> m_Parent; // the panel that slides in
    engine::Ref<engine::Text> m_Promotext;
    engine::Ref<engine::VideoPlayer> m_VideoPlayer; // with a button on the same object
    std::vector<std::string> m_PromoTexts;
    std::vector<AdConfiguration> m_AdConfigs;
    AdConfiguration m_CurrentAd; // picked each time the window is enabled
    int m_GameOverCounter = 0;
    int m_GameWonCounter = 0;
    engine::Ref<glidepath::GameManager> m_GameManager;
    bool m_StartCounters = false; // set by a close: from then on only the counters bring it back

    int ShowGameOverCountdown = 3;
    int ShowGameWonCountdown = 3;
    bool ShowOnFirstLaunch = false;

    // Activates the window and slides the panel in from the mirrored side, unless it is already
    // sliding. The counters start again from 0. Without an app or a text to promote the window
    // stays hidden.
    void Show();
    void closeWindow();
    // Opens the store page of the app shown.
    void onPlay();
    void onLevelLoaded();

    // Something to promote: at least one app and one text.
    bool HasPromotion() const { return !m_AdConfigs.empty() && !m_PromoTexts.empty(); }

  protected:
    void awake() override;
    void start() override;
    void onEnable() override;
    void onDestroy() override;

  private:
    void hide();
    void onLevelFailedNoContinue() { ++m_GameOverCounter; }
    void onLevelCompleted() { ++m_GameWonCounter; }
    void subscribeLevelEvents(bool i_Subscribe);

    // Where the panel rests; every slide ends there, even one that starts after an interrupted slide.
    engine::Vec2 m_ParentPlace{0.0f};
};

} // namespace QuarrixSDKSlim

/*
 * Runs the cross-promotion window from launch count, level events and its own buttons. Enabling
 * the object picks a random app and text and rewires the buttons; a level load decides whether to
 * bring the window up and slide it in. Two counters and m_StartCounters carry the state between
 * levels: a close arms the counters, and showing the window again resets them.
 */
#include "ads/CrossPromoVid.h"

#include "core/GameManager.h"
#include "core/utils/Utils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "storage/StorageManagerBase.h"

namespace QuarrixSDKSlim {

namespace {

// The launch count is already 1 during the first run after installation.
int storedLaunchCount() {
    return engine::PlayerPrefs::getInt(StorageKeys::GameLaunchCount, 0);
}

engine::Button* videoButton(const engine::Ref<engine::VideoPlayer>& i_Player) {
    return i_Player ? i_Player->getComponent<engine::Button>() : nullptr;
}

// Every earlier listener goes: the button opens this window's app and nothing else.
void replaceClicks(engine::Button* i_Button, CrossPromoVid& i_Window) {
    if (!i_Button) return;
    // onEnable runs at each activation, so without this clear the clicks would pile up and one tap
    // would open the store several times.
    i_Button->onClick.clear();
    i_Button->onClick.subscribe(&i_Window, &CrossPromoVid::onPlay);
}

} // namespace

void CrossPromoVid::awake() {
    if (!glidepath::GameManager::IsInstanceNull()) m_GameManager = glidepath::GameManager::Instance();
    // Taken before any slide moves the panel, because later positions may be those of an
    // unfinished slide.
    if (engine::RectTransform* panel = m_Parent.get()) m_ParentPlace = panel->anchoredPosition();
    if (m_CloseBtn) m_CloseBtn->onClick.subscribe(this, &CrossPromoVid::closeWindow);
    // Without a game manager at this moment no level event is heard, and the window is left to
    // start() and direct calls.
    if (m_GameManager) subscribeLevelEvents(true);
}

void CrossPromoVid::subscribeLevelEvents(bool i_Subscribe) {
    using Game = glidepath::GameManager;
    if (i_Subscribe) {
        // Calls hide and not closeWindow: a level start keeps the counters and m_StartCounters, so
        // the next load can show the window again.
        Game::OnLevelStarted.subscribe(this, &CrossPromoVid::hide);
        Game::OnLevelLoaded.subscribe(this, &CrossPromoVid::onLevelLoaded);
        Game::OnLevelFailedNoContinue.subscribe(this, &CrossPromoVid::onLevelFailedNoContinue);
        Game::OnLevelCompleted.subscribe(this, &CrossPromoVid::onLevelCompleted);
    } else {
        Game::OnLevelStarted.unsubscribe(this, &CrossPromoVid::hide);
        Game::OnLevelLoaded.unsubscribe(this, &CrossPromoVid::onLevelLoaded);
        Game::OnLevelFailedNoContinue.unsubscribe(this, &CrossPromoVid::onLevelFailedNoContinue);
        Game::OnLevelCompleted.unsubscribe(this, &CrossPromoVid::onLevelCompleted);
    }
}

void CrossPromoVid::start() {
    if (!HasPromotion()) {
        hide();
        return;
    }
    if (ShowOnFirstLaunch) {
        gameObject().setActive(true);
        return;
    }
    const int launches = storedLaunchCount();
    // A stored count of 0 matches neither branch and leaves the window as it is.
    if (launches == 1)
        hide();
    else if (launches >= 2)
        gameObject().setActive(true);
}

void CrossPromoVid::onEnable() {
    // Guards the picks below, which need both lists to hold at least one entry.
    if (!HasPromotion()) return;
    m_CurrentAd = m_AdConfigs[engine::Random::range(0, static_cast<int>(m_AdConfigs.size()))];
    const std::string& text = m_PromoTexts[engine::Random::range(0, static_cast<int>(m_PromoTexts.size()))];
    if (engine::Text* label = m_Promotext.get()) label->setText(text);
    // An app without a clip path leaves the player with the path it already had.
    if (engine::VideoPlayer* player = m_VideoPlayer.get(); player && !m_CurrentAd.VideoClip.empty())
        player->setPath(m_CurrentAd.VideoClip);
    replaceClicks(m_PlayBtn.get(), *this);
    replaceClicks(videoButton(m_VideoPlayer), *this);
}

void CrossPromoVid::onDestroy() {
    subscribeLevelEvents(false);
    if (m_CloseBtn) m_CloseBtn->onClick.unsubscribe(this, &CrossPromoVid::closeWindow);
}

void CrossPromoVid::onLevelLoaded() {
    const bool isFirstRun = storedLaunchCount() < 2;
    // Before a close, each load from the second run on passes the first test. After a close only
    // the counters decide, and they are not added together: with both limits at 3, two failures
    // and two completions keep the window hidden, and a third of either shows it. The counters
    // also run before a close, so they can bring the window up during the first run.
    if ((!m_StartCounters && !isFirstRun) || m_GameOverCounter >= ShowGameOverCountdown ||
        m_GameWonCounter >= ShowGameWonCountdown)
        Show();
}

void CrossPromoVid::Show() {
    if (!HasPromotion()) return;
    m_GameOverCounter = 0;
    m_GameWonCounter = 0;
    m_StartCounters = false;
    gameObject().setActive(true);
    engine::RectTransform* panel = m_Parent.get();
    // The slide is tagged with the panel as its target, which lets this test find one still
    // running and leave it alone.
    if (!panel || engine::TweenManager::isTweening(*panel)) return;
    // Starts at the mirrored x: a panel resting at 200 begins at -200 and slides to 200, with y
    // unchanged.
    panel->setAnchoredPosition({-m_ParentPlace.x, m_ParentPlace.y});
    // The tween holds this reference and not the raw pointer, so a panel destroyed during the
    // slide is skipped.
    engine::Ref<engine::RectTransform> ref(panel);
    // Real time, so a paused or slowed game still brings the panel in at once.
    engine::tween::to([ref] { return ref ? ref->anchoredPosition().x : 0.0f; },
                      [ref](const float& x) {
                          if (ref) ref->setAnchoredPosition({x, ref->anchoredPosition().y});
                      },
                      m_ParentPlace.x, k_SlideSeconds)
        .setUpdate(true)
        .setTarget(*panel);
}

void CrossPromoVid::closeWindow() {
    // Zeroed so that only failures and completions after this close count towards the window's
    // return.
    m_GameOverCounter = 0;
    m_GameWonCounter = 0;
    m_StartCounters = true;
    hide();
}

void CrossPromoVid::onPlay() {
    Utils::OpenCrossPromoUrlStore(m_CurrentAd.AndroidAppID, m_CurrentAd.IOSAppID);
}

void CrossPromoVid::hide() {
    gameObject().setActive(false);
}

} // namespace QuarrixSDKSlim

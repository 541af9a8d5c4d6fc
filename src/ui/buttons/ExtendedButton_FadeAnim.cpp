/*
 * Hides a button and makes it inert at setup, then lets it take taps after a delay while its
 * canvas group fades in. Setup starts two tweens, a delayed call and an alpha fade, which are
 * found again through ids built from the button's instance number. OnFadeAnimDelayCallback is
 * virtual, so a derived button decides what the end of the delay does. ResetState finishes both
 * tweens before the base class resets.
 */
#include "ui/buttons/ExtendedButton_FadeAnim.h"

#include <string>
#include <utility>

#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace QuarrixSDKSlim {

namespace {

// Instance numbers stay at four digits, so the doubled fade id ("12341234") fits an int.
constexpr int k_FirstInstanceNumber = 1000;
constexpr int k_LastInstanceNumber = 9999;

// Counts 1000, 1001 and so on, and returns to 1000 after 9999, so two buttons share a number when
// 9000 others lie between their turns.
int nextInstanceNumber() {
    static int s_Next = k_FirstInstanceNumber;
    const int number = s_Next;
    s_Next = s_Next == k_LastInstanceNumber ? k_FirstInstanceNumber : s_Next + 1;
    return number;
}

} // namespace

ExtendedButton_FadeAnim::ExtendedButton_FadeAnim() : m_InstanceNumber(nextInstanceNumber()) {}

// A copy draws its own number; with the original's, setting up one button would kill the tweens of
// the other.
ExtendedButton_FadeAnim::ExtendedButton_FadeAnim(const ExtendedButton_FadeAnim& other)
    : Cloneable(other), m_InstanceNumber(nextInstanceNumber()) {}

// The largest id, 99999999, still fits a 32-bit int, and an eight-digit id cannot equal the
// four-digit id of a delay.
int ExtendedButton_FadeAnim::FadeAnimID() const {
    const std::string once = std::to_string(m_InstanceNumber);
    return std::stoi(once + once);
}

void ExtendedButton_FadeAnim::Setup(const TweenData& i_TweenData, ClickHandler i_OnClick,
                                    PointerHandler i_OnDownEvent, PointerHandler i_OnUpEvent,
                                    PointerHandler i_OnBeginDragEvent, PointerHandler i_OnDragEvent,
                                    PointerHandler i_OnEndDragEvent,
                                    InteractivityChangedCallback i_OnInteractivityChanged) {
    if (_IsSetup) return;
    m_IsSetup(true);
    SetEvents(std::move(i_OnClick), std::move(i_OnDownEvent), std::move(i_OnUpEvent),
              std::move(i_OnBeginDragEvent), std::move(i_OnDragEvent), std::move(i_OnEndDragEvent),
              std::move(i_OnInteractivityChanged));
    // Inert and invisible until the delay ends: the flag only, no look change, no report.
    setInteractable(false);
    SetGraphicsVisibility(false);
    // Tweens left under these ids go first, so an old delay cannot make the button tappable early.
    engine::TweenManager::kill(FadeDelayID());
    engine::TweenManager::kill(FadeAnimID());
    engine::tween::delayedCall(
        *this, i_TweenData.Delay, [this] { OnFadeAnimDelayCallback(); }, true)
        .setId(FadeDelayID());
    // The fade waits out the same delay: with Delay 2 and Duration 0.5, at normal game speed, taps
    // work from 2 s and the button is fully visible at 2.5 s.
    FadeButton(true, i_TweenData, nullptr);
}

void ExtendedButton_FadeAnim::OnFadeAnimDelayCallback() {
    SetInteractable(true);
}

void ExtendedButton_FadeAnim::FadeButton(bool i_Enable, const TweenData& i_TweenData,
                                         std::function<void()> i_OnComplete) {
    engine::TweenManager::kill(FadeAnimID());
    engine::CanvasGroup* group = m_CanvasGroup.get();
    if (!group) {
        // Nothing to fade: the button is as visible as it will get.
        if (i_OnComplete) i_OnComplete();
        return;
    }
    // The tween callbacks hold this reference instead of the raw pointer and test it on use, as
    // the group may be destroyed while the fade runs.
    engine::Ref<engine::CanvasGroup> ref(group);
    engine::Tween fade = engine::tween::to([ref] { return ref ? ref->alpha() : 0.0f; },
                                           [ref](const float& a) {
                                               if (ref) ref->setAlpha(a);
                                           },
                                           i_Enable ? 1.0f : 0.0f, i_TweenData.Duration)
                             .setEase(i_TweenData.Ease)
                             .setDelay(i_TweenData.Delay)
                             .setId(FadeAnimID())
                             .setTarget(*group);
    if (i_OnComplete) fade.onComplete(std::move(i_OnComplete));
}

void ExtendedButton_FadeAnim::ResetState() {
    engine::TweenManager::complete(FadeDelayID());
    engine::TweenManager::complete(FadeAnimID());
    ExtendedButton::ResetState();
}

} // namespace QuarrixSDKSlim

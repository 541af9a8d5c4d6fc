/*
 * Runs the life of one tween: enabling resets the value and may start it, disabling stops it, and
 * a game reset rewinds it. A subclass builds the tween and hands it to keepTween, which applies
 * the shared settings and stores it. Stopping completes a live tween, so a subclass's ResetValues
 * must write its start value after calling the base.
 */
#include "world/AnimatorBase.h"

#include "core/GameManagerBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace glidepath {

namespace {

bool isProtected(int i_Id) {
    return i_Id == QuarrixSDKSlim::TweenIDsBase::RateUsRays ||
           i_Id == QuarrixSDKSlim::TweenIDsBase::NoKillOnReset;
}

} // namespace

void AnimatorBase::awake() {
    // Drawn once, not at each start, so restarts reuse the same offset.
    if (RandomStartTime) StartTime = engine::Random::value();
}

void AnimatorBase::onEnable() {
    QuarrixSDKSlim::GameManagerBase::OnGameReset.subscribe(this, &AnimatorBase::OnGameReset);
    ResetValues();
    if (PlayOnEnable) StartAnimation();
}

void AnimatorBase::onDisable() {
    QuarrixSDKSlim::GameManagerBase::OnGameReset.unsubscribe(this, &AnimatorBase::OnGameReset);
    StopAnimation();
}

void AnimatorBase::OnGameReset() {
    if (isProtected(FinalID())) return;
    ResetValues();
}

void AnimatorBase::ResetValues() {
    StopAnimation();
}

void AnimatorBase::StartAnimation() {
    if (Tween.isActive()) Tween.kill(true);
    m_IsPlaying = true;
}

void AnimatorBase::StopAnimation() {
    m_IsPlaying = false;
    if (Tween.isActive()) Tween.kill(true);
}

void AnimatorBase::RestartAnimation() {
    ResetValues();
    StartAnimation();
}

void AnimatorBase::PauseAnimation() {
    // m_IsPlaying is left alone, so IsPlaying still returns true while paused.
    if (Tween.isActive()) Tween.pause();
}

void AnimatorBase::ContinueAnimation() {
    if (Tween.isActive()) Tween.play();
}

void AnimatorBase::SetId(engine::Tween& i_Tween) {
    if (FinalID() != k_NoId) i_Tween.setId(FinalID());
}

void AnimatorBase::keepTween(engine::Tween i_Tween, bool i_ApplyRelative, bool i_ApplyUpdateType) {
    // The tween counts passes, LoopCount counts extra ones: 0 gives 1 pass, 2 gives 3, and any
    // negative value becomes -1.
    i_Tween.setEase(Ease).setLoops(LoopCount < 0 ? -1 : LoopCount + 1, LoopType).setTarget(gameObject());
    if (i_ApplyRelative) i_Tween.setRelative(IsRelative);
    if (i_ApplyUpdateType) i_Tween.setUpdate(UpdateType, UpdateFrameIndependant);
    Tween = i_Tween;
    SetId(Tween);
    // With StartTime 0.25 and Duration 2 the tween moves to 0.5 seconds. Values of 0 or less, or 1
    // and more, leave it at its beginning.
    if (StartTime > 0.0f && StartTime < 1.0f) Tween.gotoTime(StartTime * Duration, true);
}

} // namespace glidepath

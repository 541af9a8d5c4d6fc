#pragma once

#include "core/config/TweenIDs.h"
#include "engine/core/Behaviour.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenState.h"

namespace glidepath {

// One tween per component, driven from authored settings: pickups and radar dishes spin,
// counters pulse, texts blink. Other code starts, stops, pauses and restarts it, and changes
// Duration before a restart. Every animator goes back to its recorded start on a game reset,
// except one whose identifier is protected: it keeps running, like its tween, which the game
// loop's reset sweep also spares.
class AnimatorBase : public engine::Behaviour {
  public:
    // The identifier that gives a tween none.
    static constexpr int k_NoId = -9999;

    engine::Tween Tween;
    bool PlayOnEnable = false;
    // Picks StartTime at random when created.
    bool RandomStartTime = false;
    // Fraction 0 … 1 of the duration at which the tween starts.
    float StartTime = 0.0f;
    // TweenID (one of the tween identifiers) when set, else Id.
    bool UseTweenID = false;
    int Id = k_NoId;
    int TweenID = QuarrixSDKSlim::TweenIDsBase::Default;
    // Seconds for one pass.
    float Duration = 1.0f;
    engine::Ease Ease = engine::Ease::Linear;
    bool IsRelative = false;
    engine::UpdateType UpdateType = engine::UpdateType::Normal;
    // The tween ignores the global time scale.
    bool UpdateFrameIndependant = false;
    // Extra passes; -1 repeats for ever.
    int LoopCount = 0;
    engine::LoopType LoopType = engine::LoopType::Restart;

    int FinalID() const { return UseTweenID ? TweenID : Id; }
    bool IsPlaying() const { return m_IsPlaying; }

    virtual void SetRestartAction() {}
    virtual void OnGameReset();
    // Stops the tween and puts the animated value back to its recorded start.
    virtual void ResetValues();
    // Kills a running tween (completing it first) and starts a new one.
    virtual void StartAnimation();
    virtual void StopAnimation();
    virtual void RestartAnimation();
    virtual void PauseAnimation();
    void ContinueAnimation();
    // Gives the tween FinalID unless that is k_NoId.
    virtual void SetId(engine::Tween& i_Tween);

  protected:
    void awake() override;
    void start() override {}
    void onEnable() override;
    void onDisable() override;

    // The subclass's tween, just created: applies the shared settings (the relative flag and
    // the update timing only where asked), keeps it, gives it its id and target, and moves it to
    // StartTime.
    void keepTween(engine::Tween i_Tween, bool i_ApplyRelative, bool i_ApplyUpdateType);

    bool m_IsPlaying = false;
};

} // namespace glidepath

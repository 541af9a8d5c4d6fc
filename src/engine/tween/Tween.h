#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenState.h"

namespace engine {

// A caller's handle to a tween, sequence or delayed call. It never dangles: once the tween is
// killed (or has completed and been dropped) every call on the handle does nothing and the
// queries read as inactive. Settings are meant to be chained right after creation:
//   tween::move(t, {0, 5, 0}, 1.0f).setEase(Ease::OutBack).setDelay(0.5f).setId(kMyId);
// A tween added to a sequence is driven by it: its own kill/pause/play/goto calls are ignored.
class Tween {
  public:
    Tween() = default;
    explicit Tween(const std::shared_ptr<TweenState>& state) : m_state(state) {}

    // Settings.
    Tween& setEase(Ease ease);
    Tween& setEase(Ease ease, const EaseParams& params);
    Tween& setDelay(float seconds);
    // count passes in all (0 and 1 both mean one pass), -1 for ever.
    Tween& setLoops(int count, LoopType type = LoopType::Restart);
    // The end value is added to the start value instead of replacing it.
    Tween& setRelative(bool relative = true);
    Tween& setUpdate(UpdateType type, bool unscaled = false);
    // unscaled: advance on unscaled time, so the global time scale does not slow the tween.
    Tween& setUpdate(bool unscaled);
    Tween& setId(int id);
    // The tween dies, untouched, when this object is destroyed; kill/complete by target find it.
    Tween& setTarget(const Object& target);
    // Off: a completed tween stays (inactive but queryable) until killed, so it can be replayed.
    Tween& setAutoKill(bool autoKill);
    Tween& onStart(std::function<void()> fn);
    Tween& onUpdate(std::function<void()> fn);
    Tween& onStepComplete(std::function<void()> fn); // after each pass
    Tween& onComplete(std::function<void()> fn);

    // Control.
    // Stops the tween; with complete it first jumps to its end and runs onComplete.
    void kill(bool complete = false);
    void complete();
    // Jumps to seconds into the animation (the delay counts as passed); pauses unless andPlay.
    void gotoTime(float seconds, bool andPlay = false);
    void pause();
    void play();
    // From the beginning again (delay included), keeping the start values it captured.
    void restart();

    // Queries.
    bool isActive() const; // exists and not killed
    bool isPlaying() const;
    bool isComplete() const;
    float elapsed() const;  // seconds since play, delay included
    float duration() const; // one pass
    std::optional<int> id() const;
    bool operator==(const Tween& other) const { return live() && live() == other.live(); }

    // The shared state, or null once the tween is gone (for sequences and the manager).
    std::shared_ptr<TweenState> live() const;

  private:
    // Control applies to root tweens only; a sequence owns its children's timelines.
    std::shared_ptr<TweenState> controllable() const;
    std::weak_ptr<TweenState> m_state;
};

} // namespace engine

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType {
    Restart,     // every pass runs from the start value to the end value
    Yoyo,        // passes alternate forwards and backwards
    Incremental, // every pass continues from where the last one ended
};

enum class UpdateType {
    Normal, // once per frame, after the behaviours' update
    Late,   // once per frame, after the behaviours' lateUpdate
    Fixed,  // once per fixed step
};

// The timeline of one tween, shared between the tween manager (or the sequence holding it) and
// the caller's handles. Callers reach it only through engine::Tween; value tweens, sequences and
// delayed calls derive from it and supply captureStart/apply.
class TweenState {
  public:
    TweenState() = default;
    TweenState(const TweenState&) = delete;
    TweenState& operator=(const TweenState&) = delete;
    virtual ~TweenState() = default;

    // Settings.
    double delay = 0;
    double duration = 0; // one pass
    int loops = 1;       // passes; -1 repeats for ever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    EaseParams easeParams;
    bool relative = false;
    UpdateType updateType = UpdateType::Normal;
    bool unscaled = false;
    bool autoKill = true;
    std::optional<int> id;
    // The object the tween animates. Its anchor is kept so identity survives the object's death
    // (no address reuse) and so a dead target is noticed before anything is touched.
    std::shared_ptr<ObjectAnchor> target;

    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onStepComplete;
    std::function<void()> onComplete;
    // Replaces one of the four callbacks above. One replaced while a callback of this tween runs
    // is kept until that callback returns, so a callback may replace or clear itself.
    void setCallback(std::function<void()>& slot, std::function<void()> fn);

    // State.
    bool started() const { return m_started; }
    bool completed() const { return m_completed; }
    bool killed() const { return m_killed; }
    bool paused = false;
    bool nested = false; // owned by a sequence, which drives it
    double elapsed() const { return m_elapsed; }

    bool hasTarget() const { return target != nullptr; }
    bool targetLost() const { return target && target->object == nullptr; }
    bool targets(const Object& object) const { return target && target == object.anchor(); }
    bool playing() const { return !m_killed && !paused && !m_completed; }
    // Delay plus every pass; infinite loops count as one pass (as inside a sequence).
    double span() const;

    // Moves the timeline to t seconds since play (delay included), applying the value and
    // running callbacks. Going backwards applies earlier values and re-arms completion.
    void seek(double t);
    void advance(double dt) { seek(m_elapsed + dt); }
    // Jumps to the end (the end of the current pass for infinite loops) and runs onComplete.
    void complete();
    // Marks the tween dead; its owner drops it. No callback runs and nothing is touched.
    void kill() { m_killed = true; }
    // Forgets all progress so the tween plays again from its captured start.
    void rewind();

  protected:
    // Reads the start value (and applies the relative end). Runs once, when the delay ends.
    virtual void captureStart() {}
    // Applies the eased fraction of pass number cycle (0-based).
    virtual void apply(int /*cycle*/, float /*eased*/) {}
    // Counts seeks. A callback that moves its own tween (complete, goto, a parent's jump) starts a
    // new seek; the one it interrupted sees the count change and stops, the newer one having won.
    std::uint64_t seekCount() const { return m_seekCount; }

  private:
    // Runs a callback in place: setCallback keeps a replaced one alive until this returns.
    // Most tweens have no callbacks, so the empty case costs no call.
    void run(const std::function<void()>& fn) {
        if (fn) runCallback(fn);
    }
    void runCallback(const std::function<void()>& fn);
    int m_runningCallbacks = 0;
    std::vector<std::function<void()>> m_replacedCallbacks;

    double m_elapsed = 0;
    std::uint64_t m_seekCount = 0;
    bool m_completing = false;
    int m_cyclesDone = 0;
    bool m_started = false;
    bool m_completed = false;
    bool m_killed = false;
};

} // namespace engine

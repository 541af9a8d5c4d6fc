#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/TweenState.h"

namespace engine {

// The process-wide list of running tweens (like Time, one per process; reset() in tests).
// TweenService advances it from the scene's frame; everything here runs on the main thread.
//
// Ticking is safe against callbacks that create or kill tweens: a tick walks the tweens that
// existed when it began, in creation order; a tween created during the tick first advances on
// the next tick; a killed tween is skipped at once and dropped when the tick ends. The global
// queries see root tweens only (tweens inside a sequence belong to it).
class TweenManager {
  public:
    // Takes a new tween; the factory functions in Tweens.h call this.
    static void add(std::shared_ptr<TweenState> tween);

    // Advances the tweens of one update type. Unscaled tweens take unscaledDt.
    static void tick(UpdateType type, double scaledDt, double unscaledDt);
    // Advances with the clock's frame (or fixed-step) lengths, at most once per frame or fixed
    // step whatever the number of scenes whose TweenService calls it.
    static void tickFromClock(UpdateType type);

    // Each returns how many tweens it affected. complete: jump to the end (running onComplete) first.
    static int kill(int id, bool complete = false);
    static int kill(const Object& target, bool complete = false);
    static int killAll(bool complete = false);
    // Kills, without completing, every tween whose id is not in ids (tweens with no id included).
    static int killAllExcept(std::span<const int> ids);
    static int complete(int id);
    static int complete(const Object& target);
    static int completeAll();
    static int pause(int id);
    static int pause(const Object& target);
    static int play(int id);
    static int play(const Object& target);

    // True while an active (not killed, not completed) tween has this id / target.
    static bool isTweening(int id);
    static bool isTweening(const Object& target);
    // Active tweens (paused ones included).
    static int count();
    static int count(int id);
    static int count(const Object& target);

    // Drops every tween without running a callback; the clock-dedupe marks are cleared too.
    static void reset();

    // For handles: a single tween.
    static void kill(TweenState& tween, bool complete);
    static void complete(TweenState& tween);
    // A tween moved into a sequence stops being a root.
    static void adopt(TweenState& tween);
};

} // namespace engine

#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenPool.h"
#include "engine/tween/TweenState.h"

namespace engine {

// A timeline of tweens and callbacks played as one tween. Each child keeps its delay, duration
// and loops as they were when it was added (endless loops count as one pass), captures its start
// value when the timeline first reaches it, and fires its own callbacks. Callbacks placed on the
// timeline fire once per forward pass, in time order (ties in the order they were added).
class SequenceState : public TweenState {
  public:
    SequenceState() { ease = Ease::Linear; }

    // Places a fresh root tween at time start; false (and nothing changes) for a tween that already
    // started, was killed, or belongs to a sequence.
    bool insert(double start, const std::shared_ptr<TweenState>& tween);
    void insertCallback(double start, std::function<void()> fn);
    // Where append puts the next item, and where the last appended or inserted item started.
    double end() const { return duration; }
    double lastStart() const { return m_lastStart; }
    void extendTo(double time) { duration = std::max(duration, time); }

  protected:
    void apply(int cycle, float eased) override;

  private:
    struct Item {
        double start;
        double span;
        std::shared_ptr<TweenState> tween; // null for a callback
        std::function<void()> callback;
        bool fired = false;
    };
    void placeItem(Item item);
    // Moves every child to the timeline position t, forwards or backwards; false when a callback
    // killed or moved the sequence meanwhile.
    bool playTo(double t);
    void rearmCallbacks();

    // Sorted by start, stable. Coins build a short timeline each, so the items' memory comes from
    // the block pool too.
    std::vector<Item, TweenAllocator<Item>> m_items;
    double m_lastStart = 0;
    double m_time = 0;
    int m_cycle = 0;
};

// Handle to a sequence, with the builder calls. Build it right after creation: once it has begun
// playing, the builder calls are ignored. The Tween settings (loops, id, target, callbacks) apply to the
// sequence as a whole.
class Sequence : public Tween {
  public:
    Sequence() = default;
    explicit Sequence(const std::shared_ptr<SequenceState>& state) : Tween(state), m_sequence(state) {}

    // After everything so far.
    Sequence& append(const Tween& tween);
    // Together with the last appended or inserted item.
    Sequence& join(const Tween& tween);
    // At a time on the timeline; it may overlap others.
    Sequence& insert(float time, const Tween& tween);
    // Empty time at the end.
    Sequence& appendInterval(float seconds);
    Sequence& appendCallback(std::function<void()> fn);
    Sequence& joinCallback(std::function<void()> fn);
    Sequence& insertCallback(float time, std::function<void()> fn);

  private:
    std::shared_ptr<SequenceState> building() const;
    std::weak_ptr<SequenceState> m_sequence;
};

} // namespace engine

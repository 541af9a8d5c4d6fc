/*
 * Builds a timeline and plays it by seeking its children. The handle's builder calls go through
 * building() and end in placeItem() or extendTo(), which keep items sorted and the duration long
 * enough. During play, apply() turns the eased fraction into a timeline position and playTo()
 * moves the children there. Child callbacks may kill or seek the sequence, so the walks compare
 * seekCount() and give up once it has changed.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/tween/TweenManager.h"

namespace engine {

bool SequenceState::insert(double start, const std::shared_ptr<TweenState>& tween) {
    if (!tween || tween.get() == this || tween->killed() || tween->nested || tween->started()) return false;
    TweenManager::adopt(*tween);
    // Pause and play calls on the child's own handle are ignored from here on, so a pause set
    // earlier could not be lifted that way.
    tween->paused = false;
    placeItem({std::max(0.0, start), tween->span(), tween, nullptr});
    return true;
}

void SequenceState::insertCallback(double start, std::function<void()> fn) {
    placeItem({std::max(0.0, start), 0.0, nullptr, std::move(fn)});
}

// Inserting after equal starts keeps ties in the order added. Appending 1 s and then 2 s gives
// starts 0 and 1 and an end of 3; a join then starts at 1.
void SequenceState::placeItem(Item item) {
    m_lastStart = item.start;
    extendTo(item.start + item.span);
    auto at = std::upper_bound(m_items.begin(), m_items.end(), item.start,
                               [](double start, const Item& i) { return start < i.start; });
    m_items.insert(at, std::move(item));
}

void SequenceState::rearmCallbacks() {
    for (Item& item : m_items)
        item.fired = false;
}

void SequenceState::apply(int cycle, float eased) {
    const double t = double(eased) * duration;
    const std::uint64_t seekId = seekCount();
    if (cycle != m_cycle) {
        // Finish the pass that ended, then begin the next one from its own start.
        const bool yoyo = loopType == LoopType::Yoyo;
        // An odd yoyo pass runs backwards and so ends at 0; other passes end at duration. Without
        // yoyo the children are then taken back to 0 before the next pass.
        if (!playTo(yoyo && m_cycle % 2 == 1 ? 0.0 : duration)) return;
        if (!yoyo && !playTo(0.0)) return;
        if (seekCount() != seekId) return;
        rearmCallbacks();
        m_cycle = cycle;
    }
    playTo(t);
}

bool SequenceState::playTo(double t) {
    const std::uint64_t seekId = seekCount();
    // A callback killed or moved this sequence: the newer seek has done the work.
    auto interrupted = [&] { return killed() || seekCount() != seekId; };
    if (t >= m_time) {
        m_time = t;
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            Item& item = m_items[i];
            // Items are sorted by start, so nothing later is due either.
            if (item.start > t) break;
            if (item.tween) {
                TweenState& child = *item.tween;
                if (child.killed()) continue;
                if (child.targetLost()) {
                    child.kill(); // never touched again; the rest of the timeline plays on
                    continue;
                }
                // A child already at its end is not sought again, so it stops writing its value.
                if (child.completed() && t - item.start >= item.span) continue;
                child.seek(std::min(t - item.start, item.span));
            } else if (!item.fired) {
                // Marked before the call, so a callback that seeks this sequence cannot fire
                // itself again.
                item.fired = true;
                item.callback();
            }
            if (interrupted()) return false;
        }
        return true;
    }
    m_time = t;
    // Backwards: later items first, so earlier ones have the last word on shared values.
    for (std::size_t i = m_items.size(); i-- > 0;) {
        Item& item = m_items[i];
        // A child that never started has no captured start value to return to, and callbacks do
        // not fire backwards.
        if (!item.tween || !item.tween->started() || item.tween->killed()) continue;
        if (item.tween->targetLost()) {
            item.tween->kill();
            continue;
        }
        item.tween->seek(std::clamp(t - item.start, 0.0, item.span));
        if (interrupted()) return false;
    }
    return true;
}

std::shared_ptr<SequenceState> Sequence::building() const {
    std::shared_ptr<SequenceState> s = m_sequence.lock();
    // A playing timeline is never changed: its callbacks may be running.
    return s && !s->killed() && !s->started() ? s : nullptr;
}

Sequence& Sequence::append(const Tween& tween) {
    if (auto s = building()) s->insert(s->end(), tween.live());
    return *this;
}

Sequence& Sequence::join(const Tween& tween) {
    if (auto s = building()) s->insert(s->lastStart(), tween.live());
    return *this;
}

Sequence& Sequence::insert(float time, const Tween& tween) {
    if (auto s = building()) s->insert(time, tween.live());
    return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
    // Moves the end but not lastStart(), so a join after an interval still lines up with the item
    // before it.
    if (auto s = building()) s->extendTo(s->end() + std::max(0.0f, seconds));
    return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> fn) {
    if (auto s = building()) s->insertCallback(s->end(), std::move(fn));
    return *this;
}

Sequence& Sequence::joinCallback(std::function<void()> fn) {
    if (auto s = building()) s->insertCallback(s->lastStart(), std::move(fn));
    return *this;
}

Sequence& Sequence::insertCallback(float time, std::function<void()> fn) {
    if (auto s = building()) s->insertCallback(time, std::move(fn));
    return *this;
}

} // namespace engine

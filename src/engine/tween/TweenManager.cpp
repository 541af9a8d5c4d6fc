#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>

#include "engine/core/Time.h"

namespace engine {
namespace {

struct Registry {
    std::vector<std::shared_ptr<TweenState>> roots;
    int tickDepth = 0;
    // Marks of the last clock tick per update type, so two scenes do not double the speed.
    std::uint64_t lastNormalFrame = 0;
    std::uint64_t lastLateFrame = 0;
    double lastFixedTime = -1;
    bool tickedNormal = false;
    bool tickedLate = false;
    std::uint64_t generation = 0; // bumped by reset(), which ends a tick walking the old list
};

Registry& registry() {
    static Registry r;
    return r;
}

bool active(const TweenState& t) {
    return !t.killed() && !t.nested && !t.completed() && !t.targetLost();
}

// Drops killed and adopted tweens, unless a tick is walking the list.
void compact() {
    Registry& r = registry();
    if (r.tickDepth > 0) return;
    std::erase_if(r.roots, [](const std::shared_ptr<TweenState>& t) { return t->killed() || t->nested; });
}

// The live roots matching pred, taken before acting so callbacks cannot disturb the walk.
std::vector<std::shared_ptr<TweenState>> select(const std::function<bool(const TweenState&)>& pred) {
    std::vector<std::shared_ptr<TweenState>> out;
    for (const auto& t : registry().roots)
        if (!t->killed() && !t->nested && pred(*t)) out.push_back(t);
    return out;
}

int killMatching(const std::function<bool(const TweenState&)>& pred, bool complete) {
    if (!complete) {
        // Killing runs no callback, so the list can be walked in place, without a copy.
        int n = 0;
        for (const auto& t : registry().roots)
            if (!t->killed() && !t->nested && pred(*t)) {
                t->kill();
                ++n;
            }
        compact();
        return n;
    }
    auto matches = select(pred);
    int n = 0;
    for (const auto& t : matches) {
        if (t->killed()) continue; // killed by an earlier one's onComplete
        TweenManager::kill(*t, complete);
        ++n;
    }
    compact();
    return n;
}

int completeMatching(const std::function<bool(const TweenState&)>& pred) {
    auto matches = select([&](const TweenState& t) { return !t.completed() && pred(t); });
    int n = 0;
    for (const auto& t : matches) {
        if (t->killed()) continue;
        TweenManager::complete(*t);
        ++n;
    }
    compact();
    return n;
}

int setPaused(const std::function<bool(const TweenState&)>& pred, bool paused) {
    int n = 0;
    for (const auto& t : registry().roots)
        if (!t->killed() && !t->nested && pred(*t)) {
            t->paused = paused;
            ++n;
        }
    return n;
}

int countMatching(const std::function<bool(const TweenState&)>& pred) {
    int n = 0;
    for (const auto& t : registry().roots)
        if (active(*t) && pred(*t)) ++n;
    return n;
}

} // namespace

void TweenManager::add(std::shared_ptr<TweenState> tween) {
    registry().roots.push_back(std::move(tween));
}

void TweenManager::tick(UpdateType type, double scaledDt, double unscaledDt) {
    Registry& r = registry();
    ++r.tickDepth;
    // Index loop over the count at entry: tweens added by callbacks wait for the next tick.
    const std::size_t count = r.roots.size();
    const std::uint64_t generation = r.generation;
    for (std::size_t i = 0; i < count && r.generation == generation; ++i) {
        TweenState& t = *r.roots[i];
        if (t.killed() || t.nested) continue;
        if (t.targetLost()) { // paused and finished ones too, so none lingers
            t.kill();
            continue;
        }
        if (t.updateType != type || !t.playing()) continue;
        // Kept alive through its own callbacks, which may reset the manager.
        std::shared_ptr<TweenState> keep = r.roots[i];
        keep->advance(t.unscaled ? unscaledDt : scaledDt);
    }
    --r.tickDepth;
    compact();
}

void TweenManager::tickFromClock(UpdateType type) {
    Registry& r = registry();
    switch (type) {
    case UpdateType::Normal:
    case UpdateType::Late: {
        std::uint64_t& last = type == UpdateType::Normal ? r.lastNormalFrame : r.lastLateFrame;
        bool& ticked = type == UpdateType::Normal ? r.tickedNormal : r.tickedLate;
        if (ticked && last == Time::frameCount()) return;
        last = Time::frameCount();
        ticked = true;
        tick(type, Time::deltaTime(), Time::unscaledDeltaTime());
        break;
    }
    case UpdateType::Fixed: {
        if (r.lastFixedTime == Time::fixedTime()) return;
        r.lastFixedTime = Time::fixedTime();
        // An unscaled fixed tween keeps pace with real time: fewer steps run when time is slowed.
        double scale = Time::timeScale();
        double step = Time::fixedDeltaTime();
        tick(type, step, scale > 0.0 ? step / scale : step);
        break;
    }
    }
}

void TweenManager::kill(TweenState& tween, bool complete) {
    if (tween.killed()) return;
    if (complete && !tween.targetLost()) tween.complete();
    tween.kill();
    compact();
}

void TweenManager::complete(TweenState& tween) {
    if (tween.killed()) return;
    if (tween.targetLost()) {
        tween.kill();
    } else {
        tween.complete();
    }
    compact();
}

void TweenManager::adopt(TweenState& tween) {
    tween.nested = true;
    compact();
}

int TweenManager::kill(int id, bool complete) {
    return killMatching([id](const TweenState& t) { return t.id == id; }, complete);
}

int TweenManager::kill(const Object& target, bool complete) {
    return killMatching([&target](const TweenState& t) { return t.targets(target); }, complete);
}

int TweenManager::killAll(bool complete) {
    return killMatching([](const TweenState&) { return true; }, complete);
}

int TweenManager::killAllExcept(std::span<const int> ids) {
    return killMatching(
        [ids](const TweenState& t) { return !t.id || std::find(ids.begin(), ids.end(), *t.id) == ids.end(); },
        false);
}

int TweenManager::complete(int id) {
    return completeMatching([id](const TweenState& t) { return t.id == id; });
}

int TweenManager::complete(const Object& target) {
    return completeMatching([&target](const TweenState& t) { return t.targets(target); });
}

int TweenManager::completeAll() {
    return completeMatching([](const TweenState&) { return true; });
}

int TweenManager::pause(int id) {
    return setPaused([id](const TweenState& t) { return t.id == id; }, true);
}

int TweenManager::pause(const Object& target) {
    return setPaused([&target](const TweenState& t) { return t.targets(target); }, true);
}

int TweenManager::play(int id) {
    return setPaused([id](const TweenState& t) { return t.id == id; }, false);
}

int TweenManager::play(const Object& target) {
    return setPaused([&target](const TweenState& t) { return t.targets(target); }, false);
}

bool TweenManager::isTweening(int id) {
    return count(id) > 0;
}

bool TweenManager::isTweening(const Object& target) {
    return count(target) > 0;
}

int TweenManager::count() {
    return countMatching([](const TweenState&) { return true; });
}

int TweenManager::count(int id) {
    return countMatching([id](const TweenState& t) { return t.id == id; });
}

int TweenManager::count(const Object& target) {
    return countMatching([&target](const TweenState& t) { return t.targets(target); });
}

void TweenManager::reset() {
    Registry& r = registry();
    // Release outside the registry: a tween's destructor may free captures that own handles.
    std::vector<std::shared_ptr<TweenState>> old;
    old.swap(r.roots);
    for (const auto& t : old)
        t->kill();
    r.lastNormalFrame = 0;
    r.lastLateFrame = 0;
    r.lastFixedTime = -1;
    r.tickedNormal = false;
    r.tickedLate = false;
    ++r.generation;
}

} // namespace engine

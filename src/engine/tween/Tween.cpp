/*
 * Carries out handle calls by locking the weak reference to the shared state for the length of the
 * call. Settings and queries go through live(), while control calls go through controllable(),
 * which also refuses children of a sequence. Kill and complete are passed to TweenManager so its
 * list is tidied as well; pause and play just set a flag that a later tick reads.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/tween/TweenManager.h"

namespace engine {

std::shared_ptr<TweenState> Tween::live() const {
    std::shared_ptr<TweenState> s = m_state.lock();
    return s && !s->killed() ? s : nullptr;
}

std::shared_ptr<TweenState> Tween::controllable() const {
    std::shared_ptr<TweenState> s = live();
    return s && !s->nested ? s : nullptr;
}

Tween& Tween::setEase(Ease ease) {
    // Leaves easeParams as they were, so a shape set by the other overload carries over to the new
    // curve.
    if (auto s = live()) s->ease = ease;
    return *this;
}

Tween& Tween::setEase(Ease ease, const EaseParams& params) {
    if (auto s = live()) {
        s->ease = ease;
        s->easeParams = params;
    }
    return *this;
}

Tween& Tween::setDelay(float seconds) {
    if (auto s = live()) s->delay = std::max(0.0, double(seconds));
    return *this;
}

Tween& Tween::setLoops(int count, LoopType type) {
    if (auto s = live()) {
        // So -3 becomes -1 (endless), 0 becomes 1 and 5 stays 5.
        s->loops = count < 0 ? -1 : std::max(count, 1);
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::setRelative(bool relative) {
    if (auto s = live()) s->relative = relative;
    return *this;
}

Tween& Tween::setUpdate(UpdateType type, bool unscaled) {
    if (auto s = live()) {
        s->updateType = type;
        s->unscaled = unscaled;
    }
    return *this;
}

Tween& Tween::setUpdate(bool unscaled) {
    // Keeps the update type already chosen, unlike the overload above.
    if (auto s = live()) s->unscaled = unscaled;
    return *this;
}

Tween& Tween::setId(int id) {
    if (auto s = live()) s->id = id;
    return *this;
}

Tween& Tween::setTarget(const Object& target) {
    if (auto s = live()) s->target = target.anchor();
    return *this;
}

Tween& Tween::setAutoKill(bool autoKill) {
    if (auto s = live()) s->autoKill = autoKill;
    return *this;
}

Tween& Tween::onStart(std::function<void()> fn) {
    if (auto s = live()) s->setCallback(s->onStart, std::move(fn));
    return *this;
}

Tween& Tween::onUpdate(std::function<void()> fn) {
    if (auto s = live()) s->setCallback(s->onUpdate, std::move(fn));
    return *this;
}

Tween& Tween::onStepComplete(std::function<void()> fn) {
    if (auto s = live()) s->setCallback(s->onStepComplete, std::move(fn));
    return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
    if (auto s = live()) s->setCallback(s->onComplete, std::move(fn));
    return *this;
}

void Tween::kill(bool complete) {
    // The local pointer keeps the state alive while the manager drops its own reference to it.
    if (auto s = controllable()) TweenManager::kill(*s, complete);
}

void Tween::complete() {
    if (auto s = controllable()) TweenManager::complete(*s);
}

void Tween::gotoTime(float seconds, bool andPlay) {
    auto s = controllable();
    if (!s) return;
    // Seeking would write to a destroyed target, so the tween is ended instead.
    if (s->targetLost()) {
        s->kill();
        return;
    }
    // Set before the seek, so a callback run by the seek can still pause or resume the tween and
    // have the last word.
    s->paused = !andPlay;
    // Tween time includes the delay: with a delay of 0.5, going to 1 seeks to 1.5.
    s->seek(s->delay + std::max(0.0, double(seconds)));
}

void Tween::pause() {
    if (auto s = controllable()) s->paused = true;
}

void Tween::play() {
    if (auto s = controllable()) s->paused = false;
}

void Tween::restart() {
    auto s = controllable();
    if (!s) return;
    if (s->targetLost()) {
        s->kill();
        return;
    }
    s->paused = false;
    // The order matters: the seek puts the start value back on the target, then rewind() lets the
    // delay run again. A tween that has not started has changed nothing yet, so it skips the seek.
    if (s->started()) s->seek(s->delay); // back to the start value
    s->rewind();
}

bool Tween::isActive() const {
    return live() != nullptr;
}

bool Tween::isPlaying() const {
    auto s = live();
    return s && s->playing();
}

bool Tween::isComplete() const {
    auto s = live();
    return s && s->completed();
}

float Tween::elapsed() const {
    auto s = live();
    // 0 can mean a tween that is gone or one that has not advanced; isActive() tells them apart.
    return s ? float(s->elapsed()) : 0.0f;
}

float Tween::duration() const {
    auto s = live();
    return s ? float(s->duration) : 0.0f;
}

std::optional<int> Tween::id() const {
    auto s = live();
    // Empty both for a tween without an id and for one that is gone.
    return s ? s->id : std::nullopt;
}

} // namespace engine

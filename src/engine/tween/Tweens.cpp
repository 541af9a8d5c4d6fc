/*
 * Builds tween states from the block pool, hands them to the manager and returns handles that
 * share ownership of them. Creating a tween neither reads nor writes the animated value: the start
 * is captured during a later tick, once any delay has passed. The transform helpers differ in how
 * they reach the value: positions and scales use small access types, while rotations and punches
 * use a getter and setter pair. They hold a Ref to the game object and test it at each access, and
 * they also set the object as the tween's target.
 */
#include "engine/tween/Tweens.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenPool.h"

namespace engine::tween {
namespace {

// Gives a finished state to the manager, so settings that differ from the defaults are made before
// this call or through the returned handle.
Tween start(std::shared_ptr<TweenState> state) {
    // The handle takes its share first, because the next line moves the pointer away.
    Tween handle(state);
    TweenManager::add(std::move(state));
    return handle;
}

// T is named by the callers, since it cannot be deduced from a lambda that has yet to become a
// std::function.
template <class T>
Tween valueTween(std::function<T()> getter, std::function<void(const T&)> setter, const T& end,
                 float duration) {
    return start(makeTweenState<ValueTweener<T>>(std::move(getter), std::move(setter), end, duration));
}

// Transform helpers reach the transform through a Ref to its object, never a stored pointer.
Tween onTransform(Transform& transform, Tween tween) {
    // The target is set after the tween has joined the manager's list. That is early enough, as a
    // new tween does not advance before a later tick on this same thread.
    return tween.setTarget(transform.gameObject());
}

// A Vec3 of a transform through two stateless functions.
template <class Get, class Set> struct Vec3Access {
    // Tested before each use, so an object destroyed in mid-tween turns reads into zero and writes
    // into nothing.
    Ref<GameObject> object;
    // Captureless lambdas are empty types, so with this attribute the pair need add nothing to the
    // size of the state.
    [[no_unique_address]] Get read;
    [[no_unique_address]] Set write;
    Vec3 get() const { return object ? read(object->transform()) : Vec3(0); }
    void set(const Vec3& v) const {
        if (object) write(object->transform(), v);
    }
};

// Get and Set stay template parameters down to the state, so each pair of lambdas makes its own
// ValueTweener type and is called directly, without a std::function.
template <class Get, class Set>
Tween vec3Tween(Transform& transform, Get get, Set set, const Vec3& end, float duration) {
    using Access = Vec3Access<Get, Set>;
    Access access{Ref<GameObject>(transform.gameObject()), get, set};
    return onTransform(transform, start(makeTweenState<ValueTweener<Vec3, Access>>(access, end, duration)));
}

// One axis of a position; the other two are read live, so other motion is not overwritten.
struct AxisAccess {
    Ref<GameObject> object;
    int axis;
    bool local;
    // Serves both get and set, which keeps the start value and the written value in the same
    // space.
    Vec3 read(const Transform& t) const { return local ? t.localPosition() : t.position(); }
    float get() const { return object ? read(object->transform())[axis] : 0.0f; }
    void set(const float& v) const {
        if (!object) return;
        Transform& t = object->transform();
        // For a moveX towards 5 while something else changes y, p holds the current y and z and
        // only p[0] is replaced. Writing a position remembered from the start would undo the other
        // motion.
        Vec3 p = read(t);
        p[axis] = v;
        if (local)
            t.setLocalPosition(p);
        else
            t.setPosition(p);
    }
};

Tween axisTween(Transform& transform, int axis, bool local, float end, float duration) {
    AxisAccess access{Ref<GameObject>(transform.gameObject()), axis, local};
    return onTransform(transform,
                       start(makeTweenState<ValueTweener<float, AxisAccess>>(access, end, duration)));
}

// Both lambdas copy the Ref and the local flag, so they do not depend on this call's arguments
// once it returns. The space must match between them, or the captured start would not be the
// rotation that gets written.
Tween rotationTween(Transform& transform, bool local, const Vec3& endEuler, float duration, RotateMode mode) {
    Ref<GameObject> object(transform.gameObject());
    return onTransform(transform, rotation(
                                      [object, local] {
                                          // The identity stands in for a lost object, so the
                                          // tweener still has a valid quaternion to work with.
                                          if (!object) return Quat(1, 0, 0, 0);
                                          return local ? object->transform().localRotation()
                                                       : object->transform().rotation();
                                      },
                                      [object, local](const Quat& q) {
                                          if (!object) return;
                                          if (local)
                                              object->transform().setLocalRotation(q);
                                          else
                                              object->transform().setRotation(q);
                                      },
                                      endEuler, duration, mode));
}

} // namespace

Tween to(std::function<float()> getter, std::function<void(const float&)> setter, float end, float duration) {
    return valueTween<float>(std::move(getter), std::move(setter), end, duration);
}

Tween to(std::function<Vec2()> getter, std::function<void(const Vec2&)> setter, const Vec2& end,
         float duration) {
    return valueTween<Vec2>(std::move(getter), std::move(setter), end, duration);
}

Tween to(std::function<Vec3()> getter, std::function<void(const Vec3&)> setter, const Vec3& end,
         float duration) {
    return valueTween<Vec3>(std::move(getter), std::move(setter), end, duration);
}

Tween to(std::function<Vec4()> getter, std::function<void(const Vec4&)> setter, const Vec4& end,
         float duration) {
    return valueTween<Vec4>(std::move(getter), std::move(setter), end, duration);
}

// Tweens a single float and merges it into the colour at each write. Red, green and blue are read
// again every time, so changes made to them during the fade survive.
Tween toAlpha(std::function<Vec4()> getter, std::function<void(const Vec4&)> setter, float endAlpha,
              float duration) {
    // The getter is copied here because the second lambda needs it too.
    return valueTween<float>([getter] { return getter().a; },
                             [getter, setter](const float& a) {
                                 Vec4 c = getter();
                                 c.a = a;
                                 setter(c);
                             },
                             endAlpha, duration);
}

Tween gradient(const Gradient& gradient, std::function<void(const Vec4&)> setter, float duration) {
    return start(makeTweenState<GradientTweener>(gradient, std::move(setter), duration));
}

// The value returns to its start, so amount is the size of the swing and not an end value.
Tween punch(std::function<Vec3()> getter, std::function<void(const Vec3&)> setter, const Vec3& amount,
            float duration, int vibrato, float elasticity) {
    auto state = makeTweenState<PunchTweener>(std::move(getter), std::move(setter), amount, duration, vibrato,
                                              elasticity);
    // The default OutQuad would squeeze the swings towards the beginning: halfway through the time
    // it already gives 0.75. Linear keeps the half-waves equally long.
    state->ease = Ease::Linear;
    return start(std::move(state));
}

Tween rotation(std::function<Quat()> getter, std::function<void(const Quat&)> setter, const Vec3& endEuler,
               float duration, RotateMode mode) {
    return start(
        makeTweenState<RotationTweener>(std::move(getter), std::move(setter), endEuler, duration, mode));
}

// Works in world space. The start is the position when the delay ends, not the one at this call.
Tween move(Transform& transform, const Vec3& end, float duration) {
    return vec3Tween(
        transform, [](const Transform& t) { return t.position(); },
        [](Transform& t, const Vec3& v) { t.setPosition(v); }, end, duration);
}

Tween moveX(Transform& transform, float end, float duration) {
    return axisTween(transform, 0, false, end, duration);
}
Tween moveY(Transform& transform, float end, float duration) {
    return axisTween(transform, 1, false, end, duration);
}
Tween moveZ(Transform& transform, float end, float duration) {
    return axisTween(transform, 2, false, end, duration);
}

// Works relative to the parent, so a parent that moves meanwhile carries the object along.
Tween moveLocal(Transform& transform, const Vec3& end, float duration) {
    return vec3Tween(
        transform, [](const Transform& t) { return t.localPosition(); },
        [](Transform& t, const Vec3& v) { t.setLocalPosition(v); }, end, duration);
}

Tween moveLocalX(Transform& transform, float end, float duration) {
    return axisTween(transform, 0, true, end, duration);
}
Tween moveLocalY(Transform& transform, float end, float duration) {
    return axisTween(transform, 1, true, end, duration);
}
Tween moveLocalZ(Transform& transform, float end, float duration) {
    return axisTween(transform, 2, true, end, duration);
}

Tween rotate(Transform& transform, const Vec3& endEuler, float duration, RotateMode mode) {
    return rotationTween(transform, false, endEuler, duration, mode);
}

Tween rotateLocal(Transform& transform, const Vec3& endEuler, float duration, RotateMode mode) {
    return rotationTween(transform, true, endEuler, duration, mode);
}

Tween scale(Transform& transform, const Vec3& end, float duration) {
    return vec3Tween(
        transform, [](const Transform& t) { return t.localScale(); },
        [](Transform& t, const Vec3& v) { t.setLocalScale(v); }, end, duration);
}

// Fills all three components with end, so an object scaled (1, 2, 3) and tweened to 2 finishes at
// (2, 2, 2).
Tween scale(Transform& transform, float end, float duration) {
    return scale(transform, Vec3(end), duration);
}

// Swings around the local scale found when the tween starts. If another punch is still moving the
// object then, the displaced scale is taken as the resting one.
Tween punchScale(Transform& transform, const Vec3& amount, float duration, int vibrato, float elasticity) {
    Ref<GameObject> object(transform.gameObject());
    return onTransform(transform,
                       punch([object] { return object ? object->transform().localScale() : Vec3(1); },
                             [object](const Vec3& v) {
                                 if (object) object->transform().setLocalScale(v);
                             },
                             amount, duration, vibrato, elasticity));
}

// Writes the whole local position each time, so unlike the single-axis moves it overwrites other
// motion on all three axes.
Tween punchPosition(Transform& transform, const Vec3& amount, float duration, int vibrato, float elasticity) {
    Ref<GameObject> object(transform.gameObject());
    return onTransform(transform,
                       punch([object] { return object ? object->transform().localPosition() : Vec3(0); },
                             [object](const Vec3& v) {
                                 if (object) object->transform().setLocalPosition(v);
                             },
                             amount, duration, vibrato, elasticity));
}

// Does the steps of start() itself, because the caller needs a Sequence handle and start() returns
// a Tween. The sequence is a root tween in the manager's list until another sequence adopts it.
Sequence sequence() {
    auto state = makeTweenState<SequenceState>();
    Sequence handle(state);
    TweenManager::add(std::move(state));
    return handle;
}

// Uses a bare TweenState, whose captureStart and apply do nothing, as a timer. The wait is its
// duration, and fn is its completion callback, so killing the tween without completing it means fn
// does not run.
Tween delayedCall(float seconds, std::function<void()> fn, bool unscaled) {
    auto state = makeTweenState<TweenState>();
    // A negative wait becomes zero. A zero duration completes on the first advance, so fn runs in
    // a later tick and not inside this call.
    state->duration = std::max(0.0f, seconds);
    state->ease = Ease::Linear;
    // An unscaled wait advances by the unscaled frame length, so it keeps its pace while game time
    // is slowed or stopped.
    state->unscaled = unscaled;
    state->onComplete = std::move(fn);
    return start(std::move(state));
}

// The owner becomes the tween's target, so the manager's calls that take an object can find, pause
// or kill the pending call.
Tween delayedCall(const Object& owner, float seconds, std::function<void()> fn, bool unscaled) {
    return delayedCall(seconds, std::move(fn), unscaled).setTarget(owner);
}

} // namespace engine::tween

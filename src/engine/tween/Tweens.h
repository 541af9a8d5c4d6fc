#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Gradient.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweeners.h"

namespace engine {

class Transform;

// Creating tweens. Each call starts a tween that first advances on the next tick of its update
// type and reads its start value when its delay ends. The value helpers take a getter and a
// setter; give them a target (setTarget) when the setter touches an object, so the tween dies
// untouched with it. The Transform helpers target the transform's game object.
namespace tween {

Tween to(std::function<float()> getter, std::function<void(const float&)> setter, float end, float duration);
Tween to(std::function<Vec2()> getter, std::function<void(const Vec2&)> setter, const Vec2& end,
         float duration);
Tween to(std::function<Vec3()> getter, std::function<void(const Vec3&)> setter, const Vec3& end,
         float duration);
Tween to(std::function<Vec4()> getter, std::function<void(const Vec4&)> setter, const Vec4& end,
         float duration);
// Only the alpha of a colour (opacity of images, texts, materials); the rest is read live.
Tween toAlpha(std::function<Vec4()> getter, std::function<void(const Vec4&)> setter, float endAlpha,
              float duration);
Tween gradient(const Gradient& gradient, std::function<void(const Vec4&)> setter, float duration);
// A punch of any 3D value; linear by default, since the wave already shapes the motion.
Tween punch(std::function<Vec3()> getter, std::function<void(const Vec3&)> setter, const Vec3& amount,
            float duration, int vibrato = 10, float elasticity = 1.0f);
Tween rotation(std::function<Quat()> getter, std::function<void(const Quat&)> setter, const Vec3& endEuler,
               float duration, RotateMode mode = RotateMode::Fast);

// Transform helpers: world (move, rotate) or local (moveLocal, rotateLocal, scale) space.
Tween move(Transform& transform, const Vec3& end, float duration);
Tween moveX(Transform& transform, float end, float duration);
Tween moveY(Transform& transform, float end, float duration);
Tween moveZ(Transform& transform, float end, float duration);
Tween moveLocal(Transform& transform, const Vec3& end, float duration);
Tween moveLocalX(Transform& transform, float end, float duration);
Tween moveLocalY(Transform& transform, float end, float duration);
Tween moveLocalZ(Transform& transform, float end, float duration);
Tween rotate(Transform& transform, const Vec3& endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween rotateLocal(Transform& transform, const Vec3& endEuler, float duration,
                  RotateMode mode = RotateMode::Fast);
Tween scale(Transform& transform, const Vec3& end, float duration);
Tween scale(Transform& transform, float end, float duration);
Tween punchScale(Transform& transform, const Vec3& amount, float duration, int vibrato = 10,
                 float elasticity = 1.0f);
Tween punchPosition(Transform& transform, const Vec3& amount, float duration, int vibrato = 10,
                    float elasticity = 1.0f);

Sequence sequence();
// fn runs once after seconds (of unscaled time when unscaled). It is a tween: an id makes it
// killable and completable (completing runs fn at once).
Tween delayedCall(float seconds, std::function<void()> fn, bool unscaled = false);
// The same, bound to owner: destroyed first, the call never runs. The form for any fn that
// touches a component, so nothing calls into a freed one.
Tween delayedCall(const Object& owner, float seconds, std::function<void()> fn, bool unscaled = false);

} // namespace tween
} // namespace engine

#pragma once

#include <cmath>
#include <functional>
#include <utility>

#include "core/config/FlightAnimData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenPool.h"
#include "engine/tween/Tweeners.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace QuarrixSDKSlim::flight {

// The tweens of one flying icon, shared by the collectable icons and the legacy coins. Every
// tween targets the icon's object, so killing the object's tweens stops the whole flight.

// A rectangle's size or anchored position for a value tween, reached through a Ref: the tweens
// of a flight carry no std::function, so launching one takes nothing from the heap.
struct RectSizeAccess {
    engine::Ref<engine::RectTransform> rect;
    engine::Vec2 get() const { return rect ? rect->sizeDelta() : engine::Vec2(0.0f); }
    void set(const engine::Vec2& i_Value) const {
        if (rect) rect->setSizeDelta(i_Value);
    }
};

struct RectAnchoredAccess {
    engine::Ref<engine::RectTransform> rect;
    engine::Vec2 get() const { return rect ? rect->anchoredPosition() : engine::Vec2(0.0f); }
    void set(const engine::Vec2& i_Value) const {
        if (rect) rect->setAnchoredPosition(i_Value);
    }
};

// A started value tween of T through the access.
template <class T, class Access> engine::Tween valueTween(Access i_Access, const T& i_End, float i_Duration) {
    auto state =
        engine::makeTweenState<engine::ValueTweener<T, Access>>(std::move(i_Access), i_End, i_Duration);
    engine::Tween tween(state);
    engine::TweenManager::add(std::move(state));
    return tween;
}

template <class Access>
engine::Tween vec2Tween(engine::RectTransform& i_Rect, engine::Vec2 i_End, float i_Duration) {
    return valueTween<engine::Vec2>(Access{engine::Ref<engine::RectTransform>(i_Rect)}, i_End, i_Duration);
}

inline engine::Tween sizeTo(engine::RectTransform& i_Rect, engine::Vec2 i_Size, float i_Duration,
                            engine::Ease i_Ease) {
    return vec2Tween<RectSizeAccess>(i_Rect, i_Size, i_Duration)
        .setEase(i_Ease)
        .setTarget(i_Rect.gameObject());
}

inline engine::Tween moveAnchoredBy(engine::RectTransform& i_Rect, engine::Vec2 i_Offset, float i_Duration,
                                    engine::Ease i_Ease) {
    return vec2Tween<RectAnchoredAccess>(i_Rect, i_Offset, i_Duration)
        .setEase(i_Ease)
        .setRelative()
        .setTarget(i_Rect.gameObject());
}

// A random point of the burst ring: angle within the limits (or all round), radius within the
// ring's thickness, plus the offset.
template <class Burst> engine::Vec2 burstOffset(const Burst& i_Data) {
    const float angle = i_Data.IsLimitAngle
                            ? engine::Random::range(i_Data.AngleLimitMin, i_Data.AngleLimitMax)
                            : engine::Random::range(0.0f, 360.0f);
    const float radius =
        engine::Random::range(i_Data.BurstRadius * (1.0f - i_Data.RadiusThickness), i_Data.BurstRadius);
    const float a = angle * 3.14159265358979f / 180.0f;
    return engine::Vec2(radius * std::cos(a) + i_Data.BurstOffset.x,
                        radius * std::sin(a) + i_Data.BurstOffset.y);
}

// Grow while drifting by the initial offset, shrink, then fly to the target, taking its size on
// the way. The target's place is read now, at launch. Each size tween is a child of the sequence
// that takes its start size when the sequence reaches it, so a flight carries no callbacks.
template <class Base>
engine::Sequence linear(engine::RectTransform& i_Icon, const engine::RectTransform& i_Target,
                        const LinearAnimDataOf<Base>& i_Data, engine::Ease i_FirstMoveEase) {
    const engine::Vec2 targetSize = i_Target.size();
    const engine::Vec3 targetAt = i_Target.transform().position();
    engine::Sequence s = engine::tween::sequence();
    s.append(moveAnchoredBy(i_Icon, engine::Vec2(i_Data.InitialMoveOffset), i_Data.InitialSizeDeltaDuration,
                            i_FirstMoveEase));
    s.join(sizeTo(i_Icon, engine::Vec2(i_Data.InitialSizeDeltaAmount), i_Data.InitialSizeDeltaDuration,
                  i_Data.InitialSizeDeltaEase));
    s.append(sizeTo(i_Icon, engine::Vec2(i_Data.FinalSizeDeltaAmount), i_Data.FinalSizeDeltaDuration,
                    i_Data.FinalSizeDeltaEase));
    s.append(engine::tween::move(i_Icon.transform(), targetAt, i_Data.FinalAnimData.Duration)
                 .setEase(i_Data.FinalAnimData.Ease));
    s.join(sizeTo(i_Icon, targetSize, i_Data.FinalAnimData.Duration, i_Data.FinalAnimData.Ease));
    s.setTarget(i_Icon.gameObject());
    return s;
}

// Burst out to a random point of the ring, pause, then fly to the target (sizes as above).
template <class Base>
engine::Sequence burst(engine::RectTransform& i_Icon, const engine::RectTransform& i_Target,
                       const BurstAnimDataOf<Base>& i_Data) {
    const engine::Vec2 targetSize = i_Target.size();
    const engine::Vec3 targetAt = i_Target.transform().position();
    const engine::Vec2 offset = burstOffset(i_Data);
    engine::Sequence s = engine::tween::sequence();
    s.append(moveAnchoredBy(i_Icon, offset, i_Data.BurstDuration, i_Data.BurstMoveEase));
    s.join(sizeTo(i_Icon, engine::Vec2(i_Data.BurstSizeDeltaAmount), i_Data.BurstDuration,
                  i_Data.BurstSizeDeltaEase));
    s.append(sizeTo(i_Icon, engine::Vec2(i_Data.WaitSizeDeltaAmount), i_Data.WaitSizeDeltaDuration,
                    i_Data.WaitSizeDeltaEase));
    s.append(engine::tween::move(i_Icon.transform(), targetAt, i_Data.FinalAnimData.Duration)
                 .setEase(i_Data.FinalAnimData.Ease));
    s.join(sizeTo(i_Icon, targetSize, i_Data.FinalAnimData.Duration, i_Data.FinalAnimData.Ease));
    s.setTarget(i_Icon.gameObject());
    return s;
}

} // namespace QuarrixSDKSlim::flight

#pragma once

#include "core/config/ConfigReader.h"
#include "core/config/TweenData.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace QuarrixSDKSlim {

// How a flying icon moves in a straight line: grow, drift by an offset, shrink, then fly home.
// Added to a sender's common settings (Base), so the collectable and the legacy coin senders
// share the same fields.
template <class Base> struct LinearAnimDataOf : Base {
    float InitialSizeDeltaAmount = 0.0f;
    float InitialSizeDeltaDuration = 0.0f;
    engine::Ease InitialSizeDeltaEase = engine::Ease::Linear;
    engine::Vec3 InitialMoveOffset{0.0f};
    engine::Ease InitialMoveEase = engine::Ease::Linear;
    float FinalSizeDeltaAmount = 0.0f;
    float FinalSizeDeltaDuration = 0.0f;
    engine::Ease FinalSizeDeltaEase = engine::Ease::Linear;
    TweenData FinalAnimData;
};

// How a flying icon bursts out around its start point before flying home.
template <class Base> struct BurstAnimDataOf : Base {
    float BurstRadius = 0.0f;
    engine::Vec2 BurstOffset{0.0f};
    float RadiusThickness = 0.0f; // fraction of the radius
    bool IsLimitAngle = false;
    float AngleLimitMin = 0.0f; // degrees
    float AngleLimitMax = 0.0f;
    float BurstDuration = 0.0f;
    float BurstSizeDeltaAmount = 0.0f;
    engine::Ease BurstMoveEase = engine::Ease::Linear;
    engine::Ease BurstSizeDeltaEase = engine::Ease::Linear;
    float WaitSizeDeltaAmount = 0.0f;
    engine::Ease WaitSizeDeltaEase = engine::Ease::Linear;
    float WaitSizeDeltaDuration = 0.0f;
    TweenData FinalAnimData;
};

template <class Base> void ReadLinearFields(ConfigReader& r, LinearAnimDataOf<Base>& d) {
    r.Read("InitialSizeDeltaAmount", d.InitialSizeDeltaAmount);
    r.Read("InitialSizeDeltaDuration", d.InitialSizeDeltaDuration);
    r.ReadEase("InitialSizeDeltaEase", d.InitialSizeDeltaEase);
    r.Read("InitialMoveOffset", d.InitialMoveOffset);
    r.ReadEase("InitialMoveEase", d.InitialMoveEase);
    r.Read("FinalSizeDeltaAmount", d.FinalSizeDeltaAmount);
    r.Read("FinalSizeDeltaDuration", d.FinalSizeDeltaDuration);
    r.ReadEase("FinalSizeDeltaEase", d.FinalSizeDeltaEase);
    r.ReadObject("FinalAnimData", [&](ConfigReader& t) { ReadFields(t, d.FinalAnimData); });
}

template <class Base> void ReadBurstFields(ConfigReader& r, BurstAnimDataOf<Base>& d) {
    r.Read("BurstRadius", d.BurstRadius);
    r.Read("BurstOffset", d.BurstOffset);
    r.Read("RadiusThickness", d.RadiusThickness);
    r.Read("IsLimitAngle", d.IsLimitAngle);
    r.Read("AngleLimitMin", d.AngleLimitMin);
    r.Read("AngleLimitMax", d.AngleLimitMax);
    r.Read("BurstDuration", d.BurstDuration);
    r.Read("BurstSizeDeltaAmount", d.BurstSizeDeltaAmount);
    r.ReadEase("BurstMoveEase", d.BurstMoveEase);
    r.ReadEase("BurstSizeDeltaEase", d.BurstSizeDeltaEase);
    r.Read("WaitSizeDeltaAmount", d.WaitSizeDeltaAmount);
    r.ReadEase("WaitSizeDeltaEase", d.WaitSizeDeltaEase);
    r.Read("WaitSizeDeltaDuration", d.WaitSizeDeltaDuration);
    r.ReadObject("FinalAnimData", [&](ConfigReader& t) { ReadFields(t, d.FinalAnimData); });
}

} // namespace QuarrixSDKSlim

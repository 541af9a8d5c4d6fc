#pragma once

#include "engine/core/Math.h"
#include "engine/json/Json.h"
#include "scene/LevelBuildContext.h"

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace glidepath {

class Wind;

// A level's "windStreak" (one object):
//   {"followSpeed": 6, "offset": [0, 1, 25], "rate": 80}
// Streaks of air rushing past the plane in free flight, from an emitter that trails the plane at
// `offset` (default [0, 1, 25]: ahead of it), easing `followSpeed` (default 6) of the remaining way
// per second, and emitting `rate` streaks a second (default 80).
struct WindData {
    float followSpeed = 6.0f;
    engine::Vec3 offset{0.0f, 1.0f, 25.0f};
    float rate = 80.0f;
};

WindData parseWind(const engine::JsonReader& i_Object);

// The "Wind Streak" under the level, following the context's plane, with its "Streaks" particles
// (world space, so they stay behind as the plane flies through them).
Wind& buildWind(engine::Scene& i_Scene, engine::GameObject& i_Level, const WindData& i_Data,
                const LevelBuildContext& i_Context);

} // namespace glidepath

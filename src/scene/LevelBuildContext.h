#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace glidepath {

class PoolManager;

// What the builders of a level's objects may need besides the scene, the level object and their
// own record. Built once per level by the world assembly, before any of the level's objects.
struct LevelBuildContext {
    // The player's plane (the wind streak follows it; hazards measure their distance to it at run
    // time through PlaneMovement::Instance()).
    engine::Ref<engine::GameObject> plane;
    // Where the plane stood when the scene was built (a level's world may be built later, once
    // the plane has flown elsewhere): the wind streak starts from there.
    engine::Vec3 planePosition{0.0f};
    // The scene's pools: a pooled kind adds its PoolItemsDefinition entry (template and initial
    // quantity) while the scene is built, before the pools wake.
    engine::Ref<PoolManager> pools;
    // The level's place in play order, from 1.
    int levelNumber = 1;
    // The height of the level's ground at world (x, z): objects that stand on the ground (towers,
    // windmills, rock falls) put their base there. 0 where the level has no terrain.
    std::function<float(float, float)> groundHeight = [](float, float) { return 0.0f; };
};

} // namespace glidepath

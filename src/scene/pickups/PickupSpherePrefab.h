#pragma once

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class JsonReader;
class Scene;
} // namespace engine

namespace glidepath {

class PickupSphere;
struct LevelBuildContext;

// One entry of a level's "pickups": a money pickup at `position`, or a row of `count` of them,
// each `step` further on. The bill turns once every `spinDuration` seconds.
//   {"position": [0, 30, 400], "count": 5, "step": [0, 0, 15], "spinDuration": 2}
struct PickupData {
    engine::Vec3 position{0.0f};
    int count = 1;
    engine::Vec3 step{0.0f, 0.0f, 12.0f};
    float spinDuration = 2.0f;
};

// The pickup volume's radius: the plane's own trigger sphere only has to touch it.
inline constexpr float k_PickupRadius = 3.0f;

// Reads and checks one entry; a problem throws engine::JsonError naming the file and JSON path.
PickupData parsePickup(const engine::JsonReader& i_Object);

// The entry's pickups under i_Level.
void buildPickup(engine::Scene& i_Scene, engine::GameObject& i_Level, const PickupData& i_Data,
                 const LevelBuildContext& i_Context);

// One pickup "Pickup" at a world position: the trigger sphere and PickupSphere on the root, the
// visible "Bill" (a bubble around a banknote between two coins) below it, the note and coins
// turning on a Rotator.
PickupSphere& buildPickupSphere(engine::Scene& i_Scene, engine::GameObject& i_Parent,
                                const engine::Vec3& i_Position, float i_SpinDuration);

} // namespace glidepath

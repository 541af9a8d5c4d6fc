/*
 * Builds a boost zone: a trigger box marked by a hoop, a thin veil and pulsing chevrons. parseZone
 * limits the radius, which then sizes the hoop, the veil and the trigger in buildZone, while the
 * chevrons keep a fixed size. Materials and the chevron mesh come from a kit shared by all zones.
 * The Zone receives the visible parts and the explosion before the root is activated.
 */
#include "scene/pickups/ZonePrefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/json/Json.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "scene/LevelBuildContext.h"
#include "scene/LevelJson.h"
#include "scene/pickups/PickupParts.h"
#include "world/Scaler.h"
#include "world/Zone.h"
#include "scene/SharedMeshes.h"

namespace glidepath {

namespace {

using engine::Vec3;
using engine::Vec4;
namespace parts = pickupParts;

constexpr float k_MinRadius = 3.0f;
constexpr float k_MaxRadius = 30.0f;
// At 60 units per second and 0.02 seconds a step the plane moves 1.2 units per step, so it spends
// about five steps inside.
constexpr float k_Depth = 6.0f;
// The chevrons pulse: a breath every k_PulseDuration seconds.
constexpr float k_PulseDuration = 0.6f;

const Vec4 k_HoopColour{0.2f, 0.85f, 1.0f, 1.0f};
// The alpha below 1 is what makes the veil transparent in parts::glowing; the hoop and chevrons
// stay opaque.
const Vec4 k_VeilColour{0.35f, 0.9f, 1.0f, 0.18f};
const Vec4 k_ChevronColour{1.0f, 1.0f, 1.0f, 1.0f};

struct ZoneKit {
    std::shared_ptr<engine::Mesh> chevron = SharedMeshes::cone(1.0f, 1.8f, 4);
    // The hoop and veil meshes depend on each zone's radius, so the kit holds only their
    // materials.
    std::shared_ptr<engine::Material> hoop = parts::glowing(k_HoopColour, 0.8f);
    std::shared_ptr<engine::Material> veil = parts::glowing(k_VeilColour, 0.4f);
    std::shared_ptr<engine::Material> chevronMaterial = parts::glowing(k_ChevronColour, 0.9f);
};

const ZoneKit& kit() {
    static const ZoneKit s_Kit;
    return s_Kit;
}

} // namespace

ZoneData parseZone(const engine::JsonReader& i_Object) {
    i_Object.rejectUnknownKeys({"position", "yaw", "radius"});
    ZoneData data;
    data.position = levelJson::requireVec3(i_Object, "position");
    data.yaw = i_Object.get<float>("yaw", data.yaw);
    data.radius = levelJson::inRangeOr(i_Object, "radius", k_MinRadius, k_MaxRadius, data.radius);
    return data;
}

Zone& buildZone(engine::Scene& i_Scene, engine::GameObject& i_Level, const ZoneData& i_Data,
                const LevelBuildContext&) {
    const ZoneKit& k = kit();
    // Here the radius is the centre line of the hoop's tube: radius 10 leaves 9.55 clear inside,
    // and the trigger is 20 by 20.
    const float r = i_Data.radius;
    engine::GameObject& root = parts::markerRoot(i_Scene, "BoostZone", i_Level, i_Data.position, i_Data.yaw);
    root.addComponent<engine::BoxCollider>(Vec3(2.0f * r, 2.0f * r, k_Depth)).setIsTrigger(true);

    // Pitched up, the torus and the disc face along the heading and the cones point along it.
    engine::GameObject& hoop = parts::meshChild(i_Scene, "Hoop", root, SharedMeshes::torus(r, 0.45f, 24, 6),
                                                k.hoop, Vec3(0.0f), {90.0f, 0.0f, 0.0f});
    engine::GameObject& veil = parts::meshChild(i_Scene, "Veil", root, SharedMeshes::cylinder(r, 0.05f, 24),
                                                k.veil, Vec3(0.0f), {90.0f, 0.0f, 0.0f});
    engine::GameObject& chevrons = parts::child(i_Scene, "Chevrons", root, Vec3(0.0f));
    // The chevrons stand at z -2.2, 0 and 2.2, centred on the hoop.
    for (int i = 0; i < 3; ++i)
        parts::meshChild(i_Scene, "Chevron", chevrons, k.chevron, k.chevronMaterial,
                         {0.0f, 0.0f, (static_cast<float>(i) - 1.0f) * 2.2f}, {90.0f, 0.0f, 0.0f});
    // Scaling the parent stretches the spacing as well as the cones: at 1.25 the outer chevrons
    // move from 2.2 to 2.75. The trigger is on the root and keeps its size.
    Scaler& pulse = chevrons.addComponent<Scaler>();
    pulse.FinalScale = Vec3(1.25f);
    pulse.Duration = k_PulseDuration;
    pulse.Ease = engine::Ease::InOutSine;
    pulse.LoopCount = -1;
    // Yoyo runs back to the starting scale, where a plain restart would make the chevrons jump.
    pulse.LoopType = engine::LoopType::Yoyo;
    pulse.PlayOnEnable = true;

    Zone& zone = root.addComponent<Zone>();
    // The explosion is kept out of this list, so what the Zone does to these objects does not
    // reach the particles.
    zone.m_ObjectToToggle = {hoop, veil, chevrons};
    zone.m_ParticleExplosion =
        parts::burst(i_Scene, "Explosion", root, {0.4f, 0.95f, 1.0f, 1.0f}, 60, 18.0f, 0.9f);
    // Activation comes last because it also starts the pulse, which needs its settings by then.
    root.setActive(true);
    return zone;
}

} // namespace glidepath

/*
 * Builds money pickups, singly or in rows. parsePickup checks the entry, buildPickup walks along
 * the row, and buildPickupSphere makes one complete pickup at each place. The root holds the
 * trigger, the Bill below it holds everything visible, and the Spinner inside the Bill holds the
 * turning parts, so the bubble and the trigger stay still. All pickups share the meshes and
 * materials of one kit, so changing one of those at run time changes every pickup.
 */
#include "scene/pickups/PickupSpherePrefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/json/Json.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "scene/LevelBuildContext.h"
#include "scene/LevelJson.h"
#include "scene/pickups/PickupParts.h"
#include "world/PickupSphere.h"
#include "world/Rotator.h"
#include "scene/SharedMeshes.h"

namespace glidepath {

namespace {

using engine::Vec3;
using engine::Vec4;
namespace parts = pickupParts;

// A row longer than this is an authoring slip, not a design.
constexpr int k_MaxRow = 50;

// The low alpha makes parts::glowing return a transparent material, so the note shows through the
// bubble.
const Vec4 k_BubbleColour{0.55f, 1.0f, 0.6f, 0.22f};
const Vec4 k_NoteColour{0.3f, 0.72f, 0.32f, 1.0f};
const Vec4 k_BandColour{0.92f, 0.95f, 0.85f, 1.0f};
const Vec4 k_CoinColour{1.0f, 0.78f, 0.15f, 1.0f};

// Shared by every pickup, so they draw as a few instanced calls.
struct PickupKit {
    std::shared_ptr<engine::Mesh> bubble = SharedMeshes::sphere(2.2f, 12, 8);
    std::shared_ptr<engine::Mesh> note = SharedMeshes::box({2.6f, 1.3f, 0.1f});
    // Slightly taller and thicker than the note, so it stands out by 0.02 on each side and their
    // faces do not flicker in the same plane.
    std::shared_ptr<engine::Mesh> band = SharedMeshes::box({0.5f, 1.34f, 0.14f});
    // Placed 1.55 from the middle, a coin spans 1.05 to 2.05: it overlaps the note's end at 1.3
    // and stays inside the bubble's 2.2.
    std::shared_ptr<engine::Mesh> coin = SharedMeshes::cylinder(0.5f, 0.16f, 10);
    std::shared_ptr<engine::Material> bubbleMaterial = parts::glowing(k_BubbleColour, 0.3f);
    std::shared_ptr<engine::Material> noteMaterial = parts::shiny(k_NoteColour, 0.3f);
    std::shared_ptr<engine::Material> bandMaterial = parts::shiny(k_BandColour, 0.3f);
    std::shared_ptr<engine::Material> coinMaterial = parts::shiny(k_CoinColour, 0.5f);
};

const PickupKit& kit() {
    static const PickupKit s_Kit;
    return s_Kit;
}

} // namespace

PickupData parsePickup(const engine::JsonReader& i_Object) {
    i_Object.rejectUnknownKeys({"position", "count", "step", "spinDuration"});
    PickupData data;
    data.position = levelJson::requireVec3(i_Object, "position");
    data.count = i_Object.get<int>("count", data.count);
    // An entry without `count` keeps the default 1 and passes, so the lookup of the key below
    // happens only when the entry has one.
    if (data.count < 1 || data.count > k_MaxRow)
        i_Object.at("count").fail("must be within [1, " + std::to_string(k_MaxRow) + "]");
    data.step = levelJson::vec3Or(i_Object, "step", data.step);
    data.spinDuration = levelJson::positiveOr(i_Object, "spinDuration", data.spinDuration);
    return data;
}

PickupSphere& buildPickupSphere(engine::Scene& i_Scene, engine::GameObject& i_Parent, const Vec3& i_Position,
                                float i_SpinDuration) {
    const PickupKit& k = kit();
    engine::GameObject& root = parts::markerRoot(i_Scene, "Pickup", i_Parent, i_Position, 0.0f);
    // Reaches 0.8 beyond the bubble, so a near miss of the visible part still counts.
    root.addComponent<engine::SphereCollider>(k_PickupRadius).setIsTrigger(true);

    engine::GameObject& bill = parts::child(i_Scene, "Bill", root, Vec3(0.0f));
    parts::meshChild(i_Scene, "Bubble", bill, k.bubble, k.bubbleMaterial, Vec3(0.0f));
    engine::GameObject& spinner = parts::child(i_Scene, "Spinner", bill, Vec3(0.0f));
    parts::meshChild(i_Scene, "Note", spinner, k.note, k.noteMaterial, Vec3(0.0f));
    parts::meshChild(i_Scene, "Band", spinner, k.band, k.bandMaterial, Vec3(0.0f));
    // Coins stand on edge at both ends of the note, facing the way it faces.
    for (float side : {-1.0f, 1.0f})
        parts::meshChild(i_Scene, "Coin", spinner, k.coin, k.coinMaterial, {side * 1.55f, 0.0f, 0.0f},
                         {90.0f, 0.0f, 0.0f});
    Rotator& rotator = spinner.addComponent<Rotator>();
    // One loop is a full turn, so the end of a loop looks the same as its start and the endless
    // spin shows no seam.
    rotator.FinalLocalRotation = {0.0f, 360.0f, 0.0f};
    rotator.Duration = i_SpinDuration;
    rotator.LoopCount = -1;
    rotator.LoopType = engine::LoopType::Incremental;
    rotator.PlayOnEnable = true;

    PickupSphere& pickup = root.addComponent<PickupSphere>();
    // The Bill is handed over and not the root, so the component and its trigger are separate from
    // what is shown. SetRefs comes after this assignment and before the root wakes; keep that
    // order.
    pickup.m_Object = bill;
    pickup.SetRefs();
    root.setActive(true);
    return pickup;
}

void buildPickup(engine::Scene& i_Scene, engine::GameObject& i_Level, const PickupData& i_Data,
                 const LevelBuildContext&) {
    // The first pickup sits at `position` itself: z 400 with a step of 15 and a count of 5 gives
    // 400, 415, 430, 445 and 460.
    for (int i = 0; i < i_Data.count; ++i)
        buildPickupSphere(i_Scene, i_Level, i_Data.position + i_Data.step * static_cast<float>(i),
                          i_Data.spinDuration);
}

} // namespace glidepath

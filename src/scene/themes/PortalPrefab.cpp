/*
 * Builds a level's theme portals in two steps: parsePortal turns one JSON entry into a PortalData,
 * and buildPortal turns that into a tree of game objects under the level. The root carries the
 * trigger and the ThemeCollector, while the visuals hang under an "Effect" child and the label
 * under "Hint", so that the collector can hold a reference to each group. Spark mesh and materials
 * come from one kit shared between portals; the frame and veil meshes depend on the radius and are
 * requested for each portal.
 */
#include "scene/themes/PortalPrefab.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/json/Json.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel3D.h"
#include "scene/LevelBuildContext.h"
#include "scene/LevelJson.h"
#include "scene/pickups/PickupParts.h"
#include "world/Rotator.h"
#include "world/ThemeCollector.h"
#include "scene/SharedMeshes.h"

namespace glidepath {

namespace {

using engine::Vec3;
using engine::Vec4;
namespace parts = pickupParts;

constexpr float k_MinRadius = 6.0f;
constexpr float k_MaxRadius = 40.0f;
constexpr float k_Depth = 4.0f;
constexpr int k_Sparks = 6;
// The sparks go once round the frame in this many seconds.
constexpr float k_SparkTurn = 4.0f;

const Vec4 k_FrameColour{0.5f, 0.18f, 0.95f, 1.0f};
const Vec4 k_VeilColour{0.62f, 0.35f, 1.0f, 0.3f};
const Vec4 k_SparkColour{1.0f, 0.9f, 1.0f, 1.0f};
const Vec4 k_HintColour{1.0f, 1.0f, 1.0f, 1.0f};

struct PortalKit {
    std::shared_ptr<engine::Mesh> spark = SharedMeshes::sphere(0.6f, 8, 6);
    std::shared_ptr<engine::Material> frame = parts::glowing(k_FrameColour, 0.5f);
    std::shared_ptr<engine::Material> veil = parts::glowing(k_VeilColour, 0.5f);
    std::shared_ptr<engine::Material> sparkMaterial = parts::glowing(k_SparkColour, 1.0f);
};

// The kit is created on the first call, not at program start, so the colour constants above are
// already initialised when the materials are made from them.
const PortalKit& kit() {
    static const PortalKit s_Kit;
    return s_Kit;
}

void buildSwirl(engine::Scene& i_Scene, engine::GameObject& i_Effect, float i_Radius) {
    engine::ParticleSystem& swirl =
        parts::child(i_Scene, "Swirl", i_Effect, Vec3(0.0f)).addComponent<engine::ParticleSystem>();
    swirl.shape = engine::EmitterShape::Box;
    // A square of side 1.4 r just fits inside the round opening: with r = 14 the side is 19.6 and
    // the half diagonal about 13.9.
    swirl.boxSize = {i_Radius * 1.4f, i_Radius * 1.4f, 0.5f};
    swirl.rateOverTime = 12.0f;
    swirl.startLifetime = {1.0f, 2.0f};
    swirl.startSpeed = {1.0f, 3.0f};
    swirl.startSize = {0.4f, 0.9f};
    swirl.startColour = Vec4(k_VeilColour.r, k_VeilColour.g, k_VeilColour.b, 0.8f);
    // At 12 particles a second living 2 seconds at most, about 24 are alive at once, so the cap of
    // 40 does not thin the swirl.
    swirl.maxParticles = 40;
}

} // namespace

// Unknown keys are rejected before anything is read, so a misspelt key is not silently replaced by
// a default. Only the position is required; the other fields fall back to PortalData's
// initialisers.
PortalData parsePortal(const engine::JsonReader& i_Object) {
    i_Object.rejectUnknownKeys({"position", "yaw", "radius", "hint"});
    PortalData data;
    data.position = levelJson::requireVec3(i_Object, "position");
    data.yaw = i_Object.get<float>("yaw", data.yaw);
    data.radius = levelJson::inRangeOr(i_Object, "radius", k_MinRadius, k_MaxRadius, data.radius);
    data.hint = i_Object.get<std::string>("hint", data.hint);
    return data;
}

ThemeCollector& buildPortal(engine::Scene& i_Scene, engine::GameObject& i_Level, const PortalData& i_Data,
                            const LevelBuildContext&) {
    const PortalKit& k = kit();
    const float r = i_Data.radius;
    engine::GameObject& root = parts::markerRoot(i_Scene, "Portal", i_Level, i_Data.position, i_Data.yaw);
    // The opening lies in the root's local xy plane and is crossed along z; r = 14 gives a trigger
    // of 28 by 28 by 4.
    root.addComponent<engine::BoxCollider>(Vec3(2.0f * r, 2.0f * r, k_Depth)).setIsTrigger(true);

    engine::GameObject& effect = parts::child(i_Scene, "Effect", root, Vec3(0.0f));
    parts::meshChild(i_Scene, "Frame", effect, SharedMeshes::torus(r + 1.0f, 1.0f, 28, 6), k.frame,
                     Vec3(0.0f), {90.0f, 0.0f, 0.0f});
    parts::meshChild(i_Scene, "Veil", effect, SharedMeshes::cylinder(r, 0.05f, 28), k.veil, Vec3(0.0f),
                     {90.0f, 0.0f, 0.0f});
    engine::GameObject& sparks = parts::child(i_Scene, "Sparks", effect, Vec3(0.0f));
    for (int i = 0; i < k_Sparks; ++i) {
        // Six sparks stand 60 degrees apart on the ring's centre line, at radius r + 1. With r =
        // 14, spark 1 is at about (7.5, 13.0).
        float a = static_cast<float>(i) * 2.0f * 3.14159265f / k_Sparks;
        parts::meshChild(i_Scene, "Spark", sparks, k.spark, k.sparkMaterial,
                         {std::cos(a) * (r + 1.0f), std::sin(a) * (r + 1.0f), -1.2f});
    }
    Rotator& orbit = sparks.addComponent<Rotator>();
    // One loop is a full turn about the portal's own axis, so the end of a loop meets the start of
    // the next without a jump.
    orbit.FinalLocalRotation = {0.0f, 0.0f, 360.0f};
    orbit.Duration = k_SparkTurn;
    orbit.LoopCount = -1;
    orbit.LoopType = engine::LoopType::Incremental;
    orbit.PlayOnEnable = true;
    buildSwirl(i_Scene, effect, r);

    engine::GameObject& hint = parts::child(i_Scene, "Hint", root, {0.0f, r + 4.5f, 0.0f});
    engine::TextLabel3D& label = hint.addComponent<engine::TextLabel3D>();
    label.text = i_Data.hint;
    label.colour = k_HintColour;
    label.size = 2.2f;
    label.faceCamera = true;

    ThemeCollector& portal = root.addComponent<ThemeCollector>();
    portal.m_Effect = effect;
    portal.m_TutorialText = hint;
    // Activation comes after the collector's references and the Rotator's settings are in place,
    // since PlayOnEnable ties the orbit's start to enabling.
    root.setActive(true);
    return portal;
}

} // namespace glidepath

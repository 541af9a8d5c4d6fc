/*
 * Reads rocket records and builds rockets, both those a level places and the template handed to a
 * pool. Both kinds go through one assembly routine that returns the rocket inactive; a placed
 * rocket is then woken, while the template is left asleep. Placing a rocket also registers the
 * pool when the level has pools and no rocket entry yet. Size is a scale on the root, so the model
 * is laid out in its scale 1 proportions.
 */
#include "scene/hazards/RocketPrefab.h"

#include "core/utils/PoolManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "scene/LevelJson.h"
#include "scene/hazards/HazardParts.h"
#include "world/Rocket.h"
#include "scene/SharedMeshes.h"

namespace glidepath {

using namespace hazardParts;

namespace {

// Rocket proportions at scale 1, rocket-local, forward +z.
constexpr float k_BodyRadius = 0.6f;
constexpr float k_BodyLength = 4.6f;
constexpr float k_NoseLength = 1.6f;
constexpr engine::Vec3 k_FinSize{0.12f, 1.3f, 1.2f};
constexpr float k_FlameRate = 40.0f;

// What a pooled rocket does: nothing in the game authors one.
constexpr float k_PooledSpeed = 1.5f;
constexpr float k_PooledFireDistance = 180.0f;
constexpr const char* k_TemplatesName = "Pool Templates";

engine::GameObject& buildModel(engine::Scene& i_Scene, engine::GameObject& i_Rocket) {
    engine::GameObject& model = i_Scene.createObject("Model", &i_Rocket);
    // The meshes lie along y; pitched by 90 degrees they run tail to nose.
    shape(i_Scene, "Body", model, SharedMeshes::cylinder(k_BodyRadius, k_BodyLength, 10), solid(k_White),
          engine::Vec3(0.0f), {90.0f, 0.0f, 0.0f});
    shape(i_Scene, "Band", model, SharedMeshes::cylinder(k_BodyRadius * 1.04f, 0.5f, 10),
          glowing(k_Warning, 0.4f), {0.0f, 0.0f, k_BodyLength * 0.22f}, {90.0f, 0.0f, 0.0f});
    // Body and nose are both placed by their centres, so half their summed length makes them meet:
    // a centre at 3.1 puts the nose's base at 2.3, the front end of the body.
    shape(i_Scene, "Nose", model, SharedMeshes::cone(k_BodyRadius, k_NoseLength, 10),
          glowing(k_Warning, 0.4f), {0.0f, 0.0f, (k_BodyLength + k_NoseLength) * 0.5f}, {90.0f, 0.0f, 0.0f});
    // Each fin starts on the axis, is rolled to 45, 135, 225 or 315 degrees, then moves 1.12 along
    // its own up axis, so the roll must come first. Its inner edge at 0.47 is sunk into the body
    // of radius 0.6, and its rear edge is flush with the tail at -2.3.
    for (int fin = 0; fin < 4; ++fin)
        shape(i_Scene, "Fin", model, SharedMeshes::box(k_FinSize), glowing(k_Warning, 0.4f),
              {0.0f, 0.0f, -k_BodyLength * 0.5f + k_FinSize.z * 0.5f}, {0.0f, 0.0f, 45.0f + 90.0f * fin})
            .transform()
            .translate({0.0f, k_BodyRadius + k_FinSize.y * 0.4f, 0.0f}, engine::Space::Self);
    shape(i_Scene, "Exhaust", model, SharedMeshes::cone(k_BodyRadius * 0.8f, 1.4f, 8), glowing(k_Fire, 1.4f),
          {0.0f, 0.0f, -k_BodyLength * 0.5f - 0.6f}, {-90.0f, 0.0f, 0.0f});
    flames(i_Scene, model, {0.0f, 0.0f, -k_BodyLength * 0.5f - 1.0f}, k_BodyRadius * 1.6f, k_FlameRate);
    model.addComponent<engine::CapsuleCollider>(k_BodyRadius, k_BodyLength + k_NoseLength, 2,
                                                engine::Vec3(0.0f, 0.0f, k_NoseLength * 0.25f));
    return model;
}

// Leaves the rocket inactive with its fields filled in, so the caller decides whether it wakes or
// stays a template.
Rocket& makeRocket(engine::Scene& i_Scene, engine::GameObject* i_Parent, const RocketData& i_Data) {
    engine::GameObject& root = i_Scene.createObject("Rocket", i_Parent);
    root.setActive(false);
    root.transform().setPosition(i_Data.position);
    root.transform().setEulerAngles(i_Data.rotation);
    root.transform().setLocalScale(engine::Vec3(i_Data.scale));
    kinematicBody(root);
    engine::GameObject& model = buildModel(i_Scene, root);
    Rocket& rocket = root.addComponent<Rocket>();
    rocket.m_Rocket = model;
    rocket.m_Speed = i_Data.speed;
    rocket.m_MaxFireDistance = i_Data.maxFireDistance;
    return rocket;
}

} // namespace

RocketData parseRocket(const engine::JsonReader& i_Object) {
    i_Object.rejectUnknownKeys({"position", "rotation", "speed", "maxFireDistance", "scale"});
    RocketData data;
    data.position = levelJson::requireVec3(i_Object, "position");
    data.rotation = levelJson::vec3Or(i_Object, "rotation", data.rotation);
    data.speed = requireStepDistance(i_Object, "speed");
    data.maxFireDistance = levelJson::requirePositive(i_Object, "maxFireDistance");
    data.scale = levelJson::positiveOr(i_Object, "scale", data.scale);
    return data;
}

Rocket& buildRocket(engine::Scene& i_Scene, engine::GameObject& i_Level, const RocketData& i_Data,
                    const LevelBuildContext& i_Context) {
    // Pools are optional here, and the entry check keeps each later rocket from adding another
    // template.
    if (i_Context.pools && !i_Context.pools->PoolItemsDefinition.contains(QuarrixSDKSlim::ePoolType::Rocket))
        addRocketPool(i_Scene, *i_Context.pools);
    Rocket& rocket = makeRocket(i_Scene, &i_Level, i_Data);
    rocket.gameObject().setActive(true);
    return rocket;
}

void addRocketPool(engine::Scene& i_Scene, PoolManager& i_Pools) {
    engine::GameObject* templates = nullptr;
    // Reuses a root of this name if there is one, so repeated calls do not pile up containers.
    for (engine::Transform* root : i_Scene.roots())
        if (root->gameObject().name() == k_TemplatesName) templates = &root->gameObject();
    if (!templates) {
        templates = &i_Scene.createObject(k_TemplatesName);
        templates->setActive(false);
    }
    // Filled in directly, so the parser's limits are not applied: the speed has to stay within the
    // step limit of 5 by hand, as 1.5 does.
    RocketData pooled;
    pooled.speed = k_PooledSpeed;
    pooled.maxFireDistance = k_PooledFireDistance;
    Rocket& rocket = makeRocket(i_Scene, templates, pooled);
    QuarrixSDKSlim::PoolConfig config;
    // The template is inactive itself and sits under an inactive container, so it takes no part in
    // the level.
    config.Template = rocket.gameObject();
    config.InitialQuantity = 0;
    i_Pools.PoolItemsDefinition[QuarrixSDKSlim::ePoolType::Rocket] = config;
}

} // namespace glidepath

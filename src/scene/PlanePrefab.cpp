#include "scene/PlanePrefab.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel3D.h"
#include "engine/render/TrailRenderer.h"
#include "plane/PlaneMovement.h"
#include "plane/PlaneTheme.h"
#include "plane/PlaneWheels.h"
#include "plane/PlayerHealth.h"

namespace glidepath {

namespace {

using engine::Vec3;
using engine::Vec4;

constexpr const char* k_PlayerTag = "Player";
constexpr const char* k_PartsTag = "Parts";
constexpr const char* k_WheelTag = "Wheel";

// The "Player" box: its bottom is k_PlaneStandHeight below the origin.
const Vec3 k_BoxSize{1.4f, 1.1f, 4.2f};
const Vec3 k_BoxCenter{0.0f, -k_PlaneStandHeight + 0.55f, 0.0f};
// The trigger that stays on in flight.
constexpr float k_FlightColliderRadius = 1.3f;
// Retracted legs fold backwards (front) and inwards (back).
const Vec3 k_FrontRetracted{-90.0f, 0.0f, 0.0f};
const Vec3 k_LeftRetracted{0.0f, 0.0f, -90.0f};
const Vec3 k_RightRetracted{0.0f, 0.0f, 90.0f};
constexpr float k_LegLength = 0.35f;
constexpr float k_WheelRadius = 0.16f;
constexpr float k_WheelMoveSeconds = 0.6f;

std::shared_ptr<engine::Material> material(const Vec4& i_Colour) {
    return engine::Material::create(i_Colour);
}

engine::GameObject& node(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject& i_Parent,
                         const Vec3& i_Position = Vec3(0.0f)) {
    engine::GameObject& object = i_Scene.createObject(i_Name, &i_Parent);
    object.transform().setLocalPosition(i_Position);
    return object;
}

// One breakable piece: a box mesh, a box collider of the same size and its own body.
engine::GameObject& part(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject& i_Model,
                         const Vec3& i_Size, const Vec3& i_Position,
                         const std::shared_ptr<engine::Material>& i_Material,
                         std::shared_ptr<engine::Mesh> i_Mesh = nullptr) {
    engine::GameObject& piece = node(i_Scene, i_Name, i_Model, i_Position);
    piece.setTag(k_PartsTag);
    piece.addComponent<engine::MeshRenderer>(i_Mesh ? std::move(i_Mesh) : engine::Mesh::box(i_Size),
                                             i_Material);
    piece.addComponent<engine::BoxCollider>(i_Size);
    engine::Rigidbody& body = piece.addComponent<engine::Rigidbody>();
    body.setUseGravity(false);
    body.setConstraints(engine::kFreezeAll);
    return piece;
}

struct ModelColours {
    Vec4 body;
    Vec4 wings;
    Vec4 trim;
};

// A low-poly plane: fuselage, nose, cockpit, two wings, tail fin, stabiliser and propeller.
// i_Stretch lengthens the wings of the boost model.
engine::GameObject& buildModel(engine::Scene& i_Scene, engine::GameObject& i_Models,
                               const std::string& i_Name, const ModelColours& i_Colours, float i_Stretch) {
    engine::GameObject& model = node(i_Scene, i_Name, i_Models);
    auto body = material(i_Colours.body);
    auto wings = material(i_Colours.wings);
    auto trim = material(i_Colours.trim);
    part(i_Scene, "Fuselage", model, {0.8f, 0.75f, 3.4f}, {0.0f, 0.0f, 0.0f}, body);
    part(i_Scene, "Nose", model, {0.6f, 0.6f, 0.7f}, {0.0f, 0.0f, 2.0f}, trim);
    part(i_Scene, "Cockpit", model, {0.55f, 0.35f, 0.9f}, {0.0f, 0.5f, 0.5f},
         material({0.35f, 0.7f, 0.95f, 1.0f}));
    float span = 2.6f * i_Stretch;
    part(i_Scene, "Wing Left", model, {span, 0.12f, 1.2f}, {-(0.4f + span * 0.5f), 0.05f, 0.3f}, wings);
    part(i_Scene, "Wing Right", model, {span, 0.12f, 1.2f}, {0.4f + span * 0.5f, 0.05f, 0.3f}, wings);
    part(i_Scene, "Tail Fin", model, {0.12f, 0.9f, 0.8f}, {0.0f, 0.8f, -1.5f}, trim);
    part(i_Scene, "Stabilizer", model, {2.2f, 0.1f, 0.7f}, {0.0f, 0.3f, -1.55f}, wings);
    part(i_Scene, "Propeller", model, {1.6f, 0.15f, 0.05f}, {0.0f, 0.0f, 2.4f},
         material({0.15f, 0.15f, 0.15f, 1.0f}));
    node(i_Scene, "Chassis", model, {0.0f, -0.9f, 0.8f});
    return model;
}

engine::GameObject& buildLeg(engine::Scene& i_Scene, engine::GameObject& i_Wheels, const std::string& i_Name,
                             const Vec3& i_Pivot) {
    engine::GameObject& leg = node(i_Scene, i_Name, i_Wheels, i_Pivot);
    engine::GameObject& strut = node(i_Scene, "Strut", leg, {0.0f, -k_LegLength * 0.5f, 0.0f});
    strut.addComponent<engine::MeshRenderer>(engine::Mesh::cylinder(0.04f, k_LegLength),
                                             material({0.6f, 0.6f, 0.62f, 1.0f}));
    engine::GameObject& wheel = node(i_Scene, "Wheel", leg, {0.0f, -k_LegLength, 0.0f});
    wheel.setTag(k_WheelTag);
    wheel.transform().setLocalEulerAngles({0.0f, 0.0f, 90.0f});
    wheel.addComponent<engine::MeshRenderer>(engine::Mesh::cylinder(k_WheelRadius, 0.1f),
                                             material({0.1f, 0.1f, 0.1f, 1.0f}));
    wheel.addComponent<engine::SphereCollider>(k_WheelRadius);
    return leg;
}

PlaneWheels& buildWheels(engine::Scene& i_Scene, engine::GameObject& i_Plane) {
    engine::GameObject& root = node(i_Scene, "Wheels", i_Plane);
    PlaneWheels& wheels = root.addComponent<PlaneWheels>();
    // The wheels end a little above the box's bottom, so the box meets the runway first.
    float pivotY = -k_PlaneStandHeight + k_LegLength + k_WheelRadius + 0.05f;
    wheels.m_FrontWheel = buildLeg(i_Scene, root, "Front Wheel", {0.0f, pivotY, 1.4f});
    wheels.m_LeftBackWheel = buildLeg(i_Scene, root, "Left Back Wheel", {-0.8f, pivotY, -0.3f});
    wheels.m_RightBackWheel = buildLeg(i_Scene, root, "Right Back Wheel", {0.8f, pivotY, -0.3f});
    wheels.m_FrontTarget = k_FrontRetracted;
    wheels.m_LeftWheelTarget = k_LeftRetracted;
    wheels.m_RightWheelTarget = k_RightRetracted;
    wheels.m_WheelMoveSpeed = k_WheelMoveSeconds;
    return wheels;
}

engine::ParticleSystem& particles(engine::Scene& i_Scene, const std::string& i_Name,
                                  engine::GameObject& i_Parent, const Vec3& i_Position, const Vec4& i_Colour,
                                  bool i_PlayOnAwake) {
    engine::GameObject& object = node(i_Scene, i_Name, i_Parent, i_Position);
    // Emitting backwards, out of the tail.
    object.transform().setLocalEulerAngles({0.0f, 180.0f, 0.0f});
    engine::ParticleSystem& system = object.addComponent<engine::ParticleSystem>();
    system.playOnAwake = i_PlayOnAwake;
    system.startLifetime = engine::FloatRange(0.3f, 0.6f);
    system.startSpeed = engine::FloatRange(6.0f, 9.0f);
    system.startSize = engine::FloatRange(0.25f, 0.45f);
    system.startColour = engine::ColourRange(i_Colour);
    system.rateOverTime = 40.0f;
    system.angle = 8.0f;
    system.radius = 0.15f;
    system.simulationSpace = engine::SimulationSpace::World;
    return system;
}

void buildEffects(engine::Scene& i_Scene, engine::GameObject& i_Plane, PlaneMovement& o_Movement) {
    for (float x : {-0.25f, 0.25f})
        o_Movement.m_BoostParticle.push_back(particles(i_Scene, x < 0 ? "Boost Left" : "Boost Right", i_Plane,
                                                       {x, 0.0f, -1.8f}, {0.4f, 0.8f, 1.0f, 1.0f}, false));
    particles(i_Scene, "Exhaust", i_Plane, {0.0f, -0.1f, -1.8f}, {0.8f, 0.8f, 0.8f, 0.6f}, true);

    for (float x : {-3.2f, 3.2f}) {
        engine::GameObject& tip =
            node(i_Scene, x < 0 ? "Trail Left" : "Trail Right", i_Plane, {x, 0.05f, 0.1f});
        engine::TrailRenderer& trail = tip.addComponent<engine::TrailRenderer>();
        // Invisible until the level starts.
        trail.time = 0.0f;
        trail.startWidth = 0.25f;
        trail.startColour = Vec4(1.0f, 1.0f, 1.0f, 0.7f);
    }

    engine::GameObject& explosion = node(i_Scene, PlayerHealth::k_ExplosionChild, i_Plane);
    for (const Vec4& colour : {Vec4(1.0f, 0.55f, 0.1f, 1.0f), Vec4(0.3f, 0.3f, 0.3f, 0.8f)}) {
        engine::GameObject& burst = node(i_Scene, "Burst", explosion);
        engine::ParticleSystem& system = burst.addComponent<engine::ParticleSystem>();
        system.playOnAwake = false;
        system.looping = false;
        system.duration = 1.0f;
        system.shape = engine::EmitterShape::Sphere;
        system.rateOverTime = 0.0f;
        system.bursts.push_back({0.0f, 60});
        system.startLifetime = engine::FloatRange(0.6f, 1.4f);
        system.startSpeed = engine::FloatRange(4.0f, 12.0f);
        system.startSize = engine::FloatRange(0.6f, 1.4f);
        system.startColour = engine::ColourRange(colour);
        system.simulationSpace = engine::SimulationSpace::World;
    }
}

void buildHeightMeter(engine::Scene& i_Scene, engine::GameObject& i_Plane, PlaneMovement& o_Movement) {
    engine::GameObject& line = node(i_Scene, "Height Line", i_Plane);
    engine::LineRenderer& renderer = line.addComponent<engine::LineRenderer>();
    renderer.useWorldSpace = true;
    renderer.setWidth(0.08f);
    renderer.setColour({1.0f, 1.0f, 1.0f, 0.9f});
    o_Movement.m_LineRenderer = renderer;

    engine::GameObject& label = node(i_Scene, "Height Label", i_Plane);
    engine::TextLabel3D& text = label.addComponent<engine::TextLabel3D>();
    text.size = 0.9f;
    text.faceCamera = true;
    text.textAnchor = engine::TextAnchor::LowerCenter;
    o_Movement.m_LandingTextObject = label;
    o_Movement.m_LandingText = text;
}

void setLayerDeep(engine::GameObject& i_Object, int i_Layer) {
    i_Object.setLayer(i_Layer);
    for (engine::Transform* child : i_Object.transform().children())
        setLayerDeep(child->gameObject(), i_Layer);
}

} // namespace

std::uint32_t planeDetectLayers() {
    return engine::Physics::kDefaultRaycastLayers & ~(1u << static_cast<unsigned>(k_PlaneLayer));
}

PlaneMovement& buildPlane(engine::Scene& i_Scene, const engine::Vec3& i_GroundPosition) {
    engine::Physics::setLayerName(k_PlaneLayer, k_PlaneLayerName);
    engine::GameObject& plane = i_Scene.createObject("Plane");
    plane.setTag(k_PlayerTag);
    plane.transform().setPosition(i_GroundPosition + Vec3(0.0f, k_PlaneStandHeight, 0.0f));

    engine::Rigidbody& body = plane.addComponent<engine::Rigidbody>();
    body.setMass(1.0f);
    // The cameras follow it: drawn between its step poses so 60 fps shows no judder.
    body.setInterpolate(true);
    // The attitude comes from the flight code alone, never from contacts.
    body.setConstraints(engine::kFreezeRotation);
    engine::BoxCollider& box = plane.addComponent<engine::BoxCollider>(k_BoxSize, k_BoxCenter);
    plane.addComponent<engine::SphereCollider>(k_FlightColliderRadius).setIsTrigger(true);

    // The first child is the visual model the boost spins.
    engine::GameObject& models = node(i_Scene, "Model", plane);
    PlaneTheme& theme = plane.addComponent<PlaneTheme>();
    engine::GameObject& first = buildModel(
        i_Scene, models, "Model 0",
        {{0.92f, 0.3f, 0.22f, 1.0f}, {0.95f, 0.95f, 0.95f, 1.0f}, {0.2f, 0.25f, 0.4f, 1.0f}}, 1.0f);
    engine::GameObject& second =
        buildModel(i_Scene, models, "Model 1",
                   {{0.2f, 0.45f, 0.9f, 1.0f}, {1.0f, 0.85f, 0.2f, 1.0f}, {0.95f, 0.95f, 0.95f, 1.0f}}, 1.2f);
    for (engine::GameObject* model : {&first, &second}) {
        theme.m_AllPlanes.push_back(*model);
        theme.m_PlaneChasses.push_back(engine::Ref<engine::GameObject>(model->findChild("Chassis")));
    }
    theme.ResetPlanes(0);

    PlaneMovement& movement = plane.addComponent<PlaneMovement>();
    movement.m_RigidPlane = body;
    movement.m_PlayerCollider = box;
    movement.m_PlaneTheme = theme;
    movement.m_PlaneWheels = buildWheels(i_Scene, plane);
    movement.m_DetectLayer = planeDetectLayers();
    buildEffects(i_Scene, plane, movement);
    buildHeightMeter(i_Scene, plane, movement);

    setLayerDeep(plane, k_PlaneLayer);
    AddPlaneDamage(plane);
    return movement;
}

} // namespace glidepath

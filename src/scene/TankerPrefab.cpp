/*
 * Assembles a tanker from primitive meshes, colliders, particle systems and labels, then wires the
 * parts into FuelPlaneMovement and Refueling. buildTanker makes an inactive root with a body and a
 * trigger zone, and the build helpers hang their parts under it, most returning the object or
 * component that has to be wired up later. The refuelling volume carries a second body, so its
 * contacts with the rest of the tanker are switched off pair by pair. Activation comes last, once
 * the references are set.
 */
#include "scene/TankerPrefab.h"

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
#include "plane/FuelPlaneMovement.h"
#include "plane/Refueling.h"
#include "world/Rotator.h"
#include "scene/SharedMeshes.h"

namespace glidepath {

namespace {

// Hull proportions, tanker-local units.
constexpr float k_FuselageRadius = 1.1f;
// The propeller's place follows from this (half of it plus 0.1, so z = 4.6), but k_TailZ and
// k_HoseStart are separate numbers: change the length and they must be moved by hand.
constexpr float k_FuselageLength = 9.0f;
constexpr engine::Vec3 k_WingSize{14.0f, 0.25f, 2.4f};
constexpr engine::Vec3 k_StabiliserSize{5.0f, 0.2f, 1.4f};
constexpr engine::Vec3 k_FinSize{0.2f, 2.0f, 1.6f};
constexpr float k_TailZ = -3.8f;
constexpr engine::Vec3 k_HoseStart{0.0f, -0.6f, -4.3f};
// Lies 3.5 units ahead of the docking anchor and 0.4 above it; the fuel stream has to bridge that
// gap.
constexpr engine::Vec3 k_DrogueLocalPosition{0.0f, -2.1f, -9.5f};
// The body is heavy enough that a brush with the plane does not fling it about before it falls.
constexpr float k_TankerMass = 200.0f;
constexpr float k_TankerAngularDrag = 2.0f;
// Propeller: one full turn about its own axis every k_PropellerTurn seconds, for ever.
constexpr float k_PropellerTurn = 0.25f;

const engine::Vec4 k_HullColour{0.8f, 0.82f, 0.86f, 1.0f};
const engine::Vec4 k_WingColour{0.55f, 0.6f, 0.68f, 1.0f};
const engine::Vec4 k_AccentColour{0.95f, 0.55f, 0.1f, 1.0f};
const engine::Vec4 k_PropellerColour{0.15f, 0.15f, 0.17f, 1.0f};
const engine::Vec4 k_MarkerColour{1.0f, 0.85f, 0.1f, 1.0f};
// The alpha below 1 is what makes glowing() draw the ring as transparent; k_MarkerColour, with
// alpha 1, stays opaque.
const engine::Vec4 k_HintColour{0.3f, 1.0f, 0.45f, 0.6f};
const engine::Vec4 k_FuelColour{1.0f, 0.72f, 0.15f, 1.0f};

std::shared_ptr<engine::Material> solid(const engine::Vec4& i_Colour) {
    return engine::Material::create(i_Colour);
}

// Markers glow and cut through the fog, so the tanker can be found from afar.
std::shared_ptr<engine::Material> glowing(const engine::Vec4& i_Colour) {
    std::shared_ptr<engine::Material> result = engine::Material::create(i_Colour);
    result->lit = false;
    result->fog = false;
    result->emission = engine::Vec3(i_Colour) * 0.6f;
    result->transparent = i_Colour.a < 1.0f;
    return result;
}

// The pose is local to i_Parent, so a part nested deeper (a wing tip, a blade, a label) is placed
// relative to its own parent and not to the tanker.
engine::GameObject& child(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject& i_Parent,
                          const engine::Vec3& i_Position, const engine::Vec3& i_Euler = engine::Vec3(0.0f)) {
    engine::GameObject& object = i_Scene.createObject(i_Name, &i_Parent);
    object.transform().setLocalPosition(i_Position);
    object.transform().setLocalEulerAngles(i_Euler);
    return object;
}

// Adds no collider: a part made with this alone is only seen, never hit.
engine::GameObject& mesh(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject& i_Parent,
                         std::shared_ptr<engine::Mesh> i_Mesh, std::shared_ptr<engine::Material> i_Material,
                         const engine::Vec3& i_Position, const engine::Vec3& i_Euler = engine::Vec3(0.0f)) {
    engine::GameObject& object = child(i_Scene, i_Name, i_Parent, i_Position, i_Euler);
    object.addComponent<engine::MeshRenderer>(std::move(i_Mesh), std::move(i_Material));
    return object;
}

// The mesh and the collider take the same size and share the object's origin, so what is drawn is
// what is hit.
engine::GameObject& hullBox(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject& i_Parent,
                            const engine::Vec3& i_Size, const engine::Vec3& i_Position,
                            std::shared_ptr<engine::Material> i_Material) {
    engine::GameObject& object =
        mesh(i_Scene, i_Name, i_Parent, SharedMeshes::box(i_Size), std::move(i_Material), i_Position);
    object.addComponent<engine::BoxCollider>(i_Size);
    return object;
}

// A cylinder (a mesh along its local y) from one tanker-local point to another.
void strut(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject& i_Parent,
           const engine::Vec3& i_From, const engine::Vec3& i_To, float i_Radius,
           std::shared_ptr<engine::Material> i_Material) {
    // The two ends must differ, since a zero span cannot be normalised. For the hose the span is
    // (0, -1.5, -5.2), about 5.41 long, and the cylinder is centred halfway, at (0, -1.35, -6.9).
    const engine::Vec3 span = i_To - i_From;
    engine::GameObject& object =
        mesh(i_Scene, i_Name, i_Parent, SharedMeshes::cylinder(i_Radius, glm::length(span), 8),
             std::move(i_Material), (i_From + i_To) * 0.5f);
    // Pitching by 90 degrees lays the mesh's y along forward; the look rotation then aims forward.
    object.transform().setLocalRotation(engine::lookRotation(glm::normalize(span)) *
                                        engine::fromEuler(90.0f, 0.0f, 0.0f));
}

void buildHull(engine::Scene& i_Scene, engine::GameObject& i_Tanker) {
    // The capsule is built upright and pitched to lie along the tanker's z. Its collider sits on
    // the same object, so the pitch turns both together.
    engine::GameObject& fuselage =
        mesh(i_Scene, "Fuselage", i_Tanker, SharedMeshes::capsule(k_FuselageRadius, k_FuselageLength, 16, 6),
             solid(k_HullColour), engine::Vec3(0.0f), {90.0f, 0.0f, 0.0f});
    fuselage.addComponent<engine::CapsuleCollider>(k_FuselageRadius, k_FuselageLength, 1);
    engine::GameObject& wing =
        hullBox(i_Scene, "Wings", i_Tanker, k_WingSize, {0.0f, -0.2f, 0.6f}, solid(k_WingColour));
    // The tips are children of the wing, centred at x = 6.4 either side, so each covers 5.8 to 7.0
    // and ends where the wing does. They are 0.02 thicker and deeper than the wing, which lifts
    // their colour 0.01 clear of its surfaces and avoids flicker. The wing's collider serves for
    // them too.
    for (float side : {-1.0f, 1.0f})
        mesh(i_Scene, side < 0 ? "Wing Tip L" : "Wing Tip R", wing, SharedMeshes::box({1.2f, 0.27f, 2.42f}),
             solid(k_AccentColour), {side * (k_WingSize.x * 0.5f - 0.6f), 0.0f, 0.0f});
    hullBox(i_Scene, "Stabiliser", i_Tanker, k_StabiliserSize, {0.0f, 0.3f, k_TailZ}, solid(k_WingColour));
    // Centred at y = 1.3, so the fin rises from the middle of the stabiliser (0.3) to 2.3.
    hullBox(i_Scene, "Fin", i_Tanker, k_FinSize, {0.0f, 0.3f + k_FinSize.y * 0.5f, k_TailZ},
            solid(k_AccentColour));
}

Rotator& buildPropeller(engine::Scene& i_Scene, engine::GameObject& i_Tanker) {
    // An empty pivot on the hull's axis: the hub and blades hang under it, so one Rotator turns
    // them all.
    engine::GameObject& propeller =
        child(i_Scene, "Propeller", i_Tanker, {0.0f, 0.0f, k_FuselageLength * 0.5f + 0.1f});
    mesh(i_Scene, "Hub", propeller, SharedMeshes::cone(0.35f, 0.6f, 12), solid(k_AccentColour),
         engine::Vec3(0.0f), {-90.0f, 0.0f, 0.0f});
    // Each blade is a single bar through the axis, 1.5 to either side, so two of them a quarter
    // turn apart make a four-armed propeller that reaches past the fuselage radius of 1.1.
    for (float roll : {0.0f, 90.0f})
        mesh(i_Scene, roll == 0.0f ? "Blade A" : "Blade B", propeller,
             SharedMeshes::box({0.22f, 3.0f, 0.06f}), solid(k_PropellerColour), {0.0f, 0.0f, -0.1f},
             {0.0f, 0.0f, roll});
    Rotator& rotator = propeller.addComponent<Rotator>();
    // Incremental loops start each turn where the last one ended, so 360 degrees in 0.25 s runs on
    // without a jump, at four turns a second.
    rotator.FinalLocalRotation = {0.0f, 0.0f, 360.0f};
    rotator.Duration = k_PropellerTurn;
    rotator.LoopCount = -1;
    rotator.LoopType = engine::LoopType::Incremental;
    // Spins from the moment it is shown, whichever wakes first, and only the tanker stops it: a
    // game reset neither rewinds it nor sweeps its tween.
    rotator.PlayOnEnable = true;
    rotator.UseTweenID = true;
    rotator.TweenID = QuarrixSDKSlim::TweenIDsBase::NoKillOnReset;
    return rotator;
}

engine::ParticleSystem& buildExplosion(engine::Scene& i_Scene, engine::GameObject& i_Tanker) {
    engine::ParticleSystem& burst =
        child(i_Scene, "Explosion", i_Tanker, engine::Vec3(0.0f)).addComponent<engine::ParticleSystem>();
    // Waking the tanker must not set off the explosion.
    burst.playOnAwake = false;
    burst.looping = false;
    burst.duration = 1.5f;
    // Nothing is emitted over time: all 80 particles come from the one burst at time 0, and the
    // longest-lived are gone after 2 seconds.
    burst.rateOverTime = 0.0f;
    burst.bursts = {{0.0f, 80}};
    burst.shape = engine::EmitterShape::Sphere;
    burst.radius = 2.0f;
    burst.startLifetime = {0.9f, 2.0f};
    burst.startSpeed = {8.0f, 24.0f};
    burst.startSize = {1.2f, 2.8f};
    burst.startColour = {{1.0f, 0.92f, 0.45f, 1.0f}, {1.0f, 0.35f, 0.06f, 1.0f}};
    // A fireball that flies out, slows, swells and darkens into smoke.
    burst.colourOverLifetime = true;
    burst.endColour = {0.2f, 0.18f, 0.17f, 0.8f};
    burst.endSizeScale = 3.5f;
    burst.drag = 2.8f;
    // In world space the fireball stays where it went off, even if the tanker moves on.
    burst.simulationSpace = engine::SimulationSpace::World;
    return burst;
}

// The arrow and label share one parent, so showing or hiding the returned object acts on both. The
// label's offset adds to the parent's, which puts it 6.8 above the tanker's origin.
engine::GameObject& buildFuelIndicator(engine::Scene& i_Scene, engine::GameObject& i_Tanker) {
    engine::GameObject& indicator = child(i_Scene, "FuelIndicator", i_Tanker, {0.0f, 5.0f, 0.0f});
    // A cone's apex is its top: turned over, it points down at the tanker.
    mesh(i_Scene, "Arrow", indicator, SharedMeshes::cone(0.9f, 1.8f, 12), glowing(k_MarkerColour),
         engine::Vec3(0.0f), {180.0f, 0.0f, 0.0f});
    engine::TextLabel3D& label =
        child(i_Scene, "Label", indicator, {0.0f, 1.8f, 0.0f}).addComponent<engine::TextLabel3D>();
    label.text = "FUEL";
    label.size = 1.2f;
    label.colour = k_MarkerColour;
    label.faceCamera = true;
    return indicator;
}

engine::GameObject& buildDockingHint(engine::Scene& i_Scene, engine::GameObject& i_Tanker) {
    engine::GameObject& hint = child(i_Scene, "AttachPlaneTutorial", i_Tanker, k_TankerAnchorLocalPosition);
    // The torus lies around its y axis; pitched by 90 degrees it faces the plane coming from behind.
    mesh(i_Scene, "Ring", hint, SharedMeshes::torus(2.4f, 0.12f, 32, 8), glowing(k_HintColour),
         engine::Vec3(0.0f), {90.0f, 0.0f, 0.0f});
    engine::TextLabel3D& label =
        child(i_Scene, "Label", hint, {0.0f, 3.4f, 0.0f}).addComponent<engine::TextLabel3D>();
    label.text = "Fly into the ring";
    label.size = 0.8f;
    label.colour = k_HintColour;
    label.faceCamera = true;
    return hint;
}

engine::ParticleSystem& buildFuelStream(engine::Scene& i_Scene, engine::GameObject& i_Volume) {
    // From the drogue back toward the anchor: the emitter's +z points to the tanker's rear.
    const engine::Vec3 drogue = k_DrogueLocalPosition - k_TankerAnchorLocalPosition;
    // The stream hangs under the volume, so the drogue's place is first made relative to the
    // anchor: (0, 0.4, 3.5). Drops travel from 2 units (5 for 0.4 s) to 4.2 units (7 for 0.6 s)
    // before drag or the like, about the length of that gap.
    engine::ParticleSystem& stream = child(i_Scene, "FuelStream", i_Volume, drogue, {0.0f, 180.0f, 0.0f})
                                         .addComponent<engine::ParticleSystem>();
    // Silent until told to play; after that it loops until stopped.
    stream.playOnAwake = false;
    stream.looping = true;
    stream.duration = 1.0f;
    stream.rateOverTime = 45.0f;
    stream.shape = engine::EmitterShape::Cone;
    stream.angle = 8.0f;
    stream.radius = 0.15f;
    stream.startLifetime = {0.4f, 0.6f};
    stream.startSpeed = {5.0f, 7.0f};
    stream.startSize = {0.25f, 0.4f};
    stream.startColour = k_FuelColour;
    // Drops that spread and pale as they fly back to the plane.
    stream.colourOverLifetime = true;
    stream.endColour = {1.0f, 1.0f, 0.85f, 0.5f};
    stream.endSizeScale = 1.8f;
    // Local space carries the drops along with the moving tanker; in world space they would be
    // left behind.
    stream.simulationSpace = engine::SimulationSpace::Local;
    return stream;
}

Refueling& buildRefuelingVolume(engine::Scene& i_Scene, engine::GameObject& i_Tanker) {
    // Neither the hose nor the drogue has a collider, so the plane cannot strike them on its way
    // to the anchor.
    strut(i_Scene, "Hose", i_Tanker, k_HoseStart, k_DrogueLocalPosition, 0.12f, solid(k_PropellerColour));
    mesh(i_Scene, "Drogue", i_Tanker, SharedMeshes::torus(0.55f, 0.12f, 16, 6), solid(k_AccentColour),
         k_DrogueLocalPosition, {90.0f, 0.0f, 0.0f});

    engine::GameObject& volume = child(i_Scene, "Refueling", i_Tanker, k_TankerAnchorLocalPosition);
    // A body of its own keeps the volume's contacts away from the tanker's zone handling.
    engine::Rigidbody& body = volume.addComponent<engine::Rigidbody>();
    // Kinematic and without gravity, so forces neither push the volume nor pull it away from the
    // anchor.
    body.setIsKinematic(true);
    body.setUseGravity(false);
    // Centred on the anchor, the box covers tanker-local z from -19 to -7, which takes in the
    // drogue at -9.5.
    volume.addComponent<engine::BoxCollider>(k_TankerRefuelingSize).setIsTrigger(true);
    // Leaves m_FuelPlane unset: the FuelPlaneMovement does not exist yet, and buildTanker fills it
    // in.
    Refueling& refueling = volume.addComponent<Refueling>();
    refueling.m_AttachPoint = child(i_Scene, "AttachPoint", volume, engine::Vec3(0.0f));
    refueling.m_Heal = buildFuelStream(i_Scene, volume);
    return refueling;
}

} // namespace

FuelPlaneMovement& buildTanker(engine::Scene& i_Scene, engine::GameObject* i_Parent,
                               const engine::Vec3& i_Position, const engine::Vec3& i_EulerAngles) {
    engine::GameObject& tanker = i_Scene.createObject("Tanker", i_Parent);
    // Asleep while it is put together, so the tanker wakes with its pose and references in place.
    tanker.setActive(false);
    // World pose, set after parenting, so the parent's own pose does not shift the tanker.
    tanker.transform().setPosition(i_Position);
    tanker.transform().setEulerAngles(i_EulerAngles);

    engine::Rigidbody& body = tanker.addComponent<engine::Rigidbody>();
    body.setMass(k_TankerMass);
    body.setAngularDrag(k_TankerAngularDrag);
    body.setUseGravity(false);
    // Spans z from -36 to -2 and y from -7 to 3, local to the tanker. The refuelling volume lies
    // wholly inside it, so a plane coming from behind meets this zone first.
    engine::BoxCollider& zone =
        tanker.addComponent<engine::BoxCollider>(k_TankerZoneSize, k_TankerZoneCenter);
    zone.setIsTrigger(true);

    buildHull(i_Scene, tanker);
    Rotator& propeller = buildPropeller(i_Scene, tanker);
    engine::ParticleSystem& explosion = buildExplosion(i_Scene, tanker);
    engine::GameObject& indicator = buildFuelIndicator(i_Scene, tanker);
    engine::GameObject& hint = buildDockingHint(i_Scene, tanker);
    Refueling& refueling = buildRefuelingVolume(i_Scene, tanker);

    // The volume's own body would otherwise report the tanker's hull and zone to it every step.
    engine::Collider& volumeCollider = *refueling.getComponent<engine::Collider>();
    // Runs after every helper that adds a collider, because one added later would be missed. It
    // pairs the volume with the zone, fuselage, wings, stabiliser and fin, and skips the volume
    // itself, which the search also finds.
    for (engine::Collider* collider : tanker.getComponentsInChildren<engine::Collider>(true))
        if (collider != &volumeCollider) engine::Physics::ignoreCollision(*collider, volumeCollider);

    FuelPlaneMovement& movement = tanker.addComponent<FuelPlaneMovement>();
    movement.m_Rigidbody = body;
    movement.m_Explosion = explosion;
    movement.m_FuelIndicator = indicator;
    movement.m_Propellar = propeller;
    movement.m_AttachPlaneTutorial = hint;
    // The last link, possible only now that the movement component exists. It must be made before
    // the tanker is activated.
    refueling.m_FuelPlane = movement;
    tanker.setActive(true);
    return movement;
}

} // namespace glidepath

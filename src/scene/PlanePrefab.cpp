/*
 * Builds the player's plane entirely in code: one root object with the body and colliders, three
 * interchangeable models, the wheels, the effects and the height meter. Each model is made of
 * lofted solids with their own box collider and frozen body, plus shapes that only show, a
 * propeller and afterburners. The builders fill in the references PlaneMovement, PlaneTheme,
 * PlaneWheels and JetBurner work with, so an object has to exist before the component that refers
 * to it is wired. buildPlane runs the steps and puts the whole tree on the plane's layer near the
 * end, once the children exist.
 */
#include "scene/PlanePrefab.h"

#include <array>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/config/TweenIDs.h"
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
#include "plane/JetBurner.h"
#include "plane/PlaneMovement.h"
#include "plane/PlaneTheme.h"
#include "plane/PlaneWheels.h"
#include "plane/PlayerHealth.h"
#include "plane/Propeller.h"
#include "world/Rotator.h"

namespace glidepath {

namespace {

using engine::Vec3;
using engine::Vec4;

constexpr const char* k_PlayerTag = "Player";
constexpr const char* k_PartsTag = "Parts";
constexpr const char* k_WheelTag = "Wheel";

// The "Player" box: its bottom is k_PlaneStandHeight below the origin.
const Vec3 k_BoxSize{1.4f, 1.1f, 4.2f};
// The 0.55 is half the box's height of 1.1, which puts the bottom exactly k_PlaneStandHeight below
// the origin. Change the two together, or the plane starts above or inside the ground.
const Vec3 k_BoxCenter{0.0f, -k_PlaneStandHeight + 0.55f, 0.0f};
// The trigger that stays on in flight.
constexpr float k_FlightColliderRadius = 1.3f;
// Retracted legs fold backwards (front) and inwards (back).
const Vec3 k_FrontRetracted{-90.0f, 0.0f, 0.0f};
const Vec3 k_LeftRetracted{0.0f, 0.0f, -90.0f};
const Vec3 k_RightRetracted{0.0f, 0.0f, 90.0f};
// The leg length and the wheel radius also enter the pivot height in buildWheels, so changing
// either moves the pivot and leaves the wheel's lowest point where it was.
constexpr float k_LegLength = 0.35f;
constexpr float k_WheelRadius = 0.16f;
constexpr float k_WheelMoveSeconds = 0.6f;

std::shared_ptr<engine::Material> material(const Vec4& i_Colour) {
    return engine::Material::create(i_Colour);
}

// The position is relative to the parent, and the default puts the new object on the parent's
// origin.
engine::GameObject& node(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject& i_Parent,
                         const Vec3& i_Position = Vec3(0.0f)) {
    engine::GameObject& object = i_Scene.createObject(i_Name, &i_Parent);
    object.transform().setLocalPosition(i_Position);
    return object;
}

// A six-faced solid lofted between two rectangular sections across an axis: a fuselage from
// its tail to its nose, a wing from root to tip, a fin from base to top. Each section is its
// centre and its size along the two other axes (for a z loft: width x and height y; for an x
// loft: thickness y and chord z; for a y loft: thickness x and chord z). Flat faces, built around
// the centre of its bounds.
struct Loft {
    enum class Axis { X, Y, Z };
    // The builders fill this struct by position as axis, from centre, from size, to centre, to
    // size. Swapping two fields of the same type would still compile and give wrong shapes.
    Axis axis = Axis::Z;
    Vec3 fromCentre{0.0f};
    engine::Vec2 fromSize{1.0f};
    Vec3 toCentre{0.0f};
    engine::Vec2 toSize{1.0f};
};

// The vertices are relative to `centre`, so the object must be placed there for the solid to
// appear where the loft was described. `size` is the extent of the bounds and serves as the
// collider's size.
struct LoftMesh {
    std::shared_ptr<engine::Mesh> mesh;
    Vec3 centre{0.0f};
    Vec3 size{0.0f};
};

// Places four corners on each section, finds their bounds, then emits the six faces with vertices
// of their own. Corners 0 to 3 belong to the from section and 4 to 7 to the to section in the same
// order, so corner i and corner i + 4 are the ends of one long edge.
LoftMesh loftMesh(const Loft& i_Loft) {
    // u carries a section's size.x and v its size.y. The start values suit a z loft; an x loft
    // changes both and a y loft only v.
    Vec3 u{1.0f, 0.0f, 0.0f};
    Vec3 v{0.0f, 1.0f, 0.0f};
    if (i_Loft.axis == Loft::Axis::X) u = {0.0f, 1.0f, 0.0f}, v = {0.0f, 0.0f, 1.0f};
    if (i_Loft.axis == Loft::Axis::Y) v = {0.0f, 0.0f, 1.0f};
    std::array<Vec3, 8> corners;
    // The signs walk round the rectangle, so neighbouring entries share an edge. The face table
    // below depends on this order.
    const float signs[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        // For the trainer's fuselage, corner 0 is (0, 0.15, -2.1) less half of 0.42 in x and y,
        // that is (-0.21, -0.06, -2.1), and corner 4 is (-0.43, -0.4, 1.2).
        corners[std::size_t(i)] = i_Loft.fromCentre + signs[i][0] * i_Loft.fromSize.x * 0.5f * u +
                                  signs[i][1] * i_Loft.fromSize.y * 0.5f * v;
        corners[std::size_t(i + 4)] = i_Loft.toCentre + signs[i][0] * i_Loft.toSize.x * 0.5f * u +
                                      signs[i][1] * i_Loft.toSize.y * 0.5f * v;
    }
    // The bounds start from a real corner, since starting from zero would stretch them to the
    // origin for a piece that lies away from it. The trainer's fuselage spans (-0.43, -0.4, -2.1)
    // to (0.43, 0.4, 1.2), so its centre is (0, 0, -0.45) and its size (0.86, 0.8, 3.3).
    Vec3 low = corners[0], high = corners[0];
    for (const Vec3& c : corners)
        low = glm::min(low, c), high = glm::max(high, c);
    LoftMesh out;
    out.centre = (low + high) * 0.5f;
    out.size = high - low;
    out.mesh = std::make_shared<engine::Mesh>();
    engine::Mesh& mesh = *out.mesh;
    // The first two faces are the end sections; the other four each join one edge of the from
    // section to the matching edge of the to section.
    const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (const auto& face : faces) {
        // Taken relative to the centre, which lets the piece turn about its own middle and is what
        // makes the outward test below valid.
        const Vec3 a = corners[std::size_t(face[0])] - out.centre,
                   b = corners[std::size_t(face[1])] - out.centre,
                   c = corners[std::size_t(face[2])] - out.centre,
                   d = corners[std::size_t(face[3])] - out.centre;
        // The cross product of the diagonals gives a usable normal even when the four corners are
        // not quite in one plane or one edge has shrunk to a point.
        Vec3 normal = glm::cross(c - a, d - b);
        // A face without area, such as a section of zero size, has no direction, and normalising
        // its zero vector would put NaN into the mesh.
        if (glm::dot(normal, normal) < 1e-12f) continue;
        normal = glm::normalize(normal);
        // Outward: away from the solid's middle.
        if (glm::dot(normal, (a + b + c + d) * 0.25f) < 0.0f) normal = -normal;
        // Each face adds four vertices of its own instead of sharing corners, so its normal stays
        // flat across it. A full solid has 24 vertices and 36 indices.
        const auto first = static_cast<std::uint32_t>(mesh.positions.size());
        for (const Vec3& p : {a, b, c, d}) {
            mesh.positions.push_back(p);
            mesh.normals.push_back(normal);
        }
        // Splits the quad along its a-c diagonal into the triangles a, b, c and a, c, d.
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            mesh.indices.push_back(first + i);
    }
    // The face table does not wind its faces alike: both end sections run the same way round
    // although they face opposite ways. The triangles can be matched to the normals only now that
    // both lists are filled.
    mesh.orientTrianglesToNormals();
    mesh.markChanged();
    return out;
}

// One breakable piece: its mesh, a box collider round it and its own frozen body.
engine::GameObject& part(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject& i_Model,
                         const Vec3& i_Position, const Vec3& i_ColliderSize,
                         const std::shared_ptr<engine::Material>& i_Material,
                         std::shared_ptr<engine::Mesh> i_Mesh, const Vec3& i_Euler = Vec3(0.0f)) {
    engine::GameObject& piece = node(i_Scene, i_Name, i_Model, i_Position);
    piece.transform().setLocalEulerAngles(i_Euler);
    piece.setTag(k_PartsTag);
    piece.addComponent<engine::MeshRenderer>(std::move(i_Mesh), i_Material);
    piece.addComponent<engine::BoxCollider>(i_ColliderSize);
    // Without gravity and with every axis frozen the body stays where the model puts it; otherwise
    // the piece would be free to fall off the plane.
    engine::Rigidbody& body = piece.addComponent<engine::Rigidbody>();
    body.setUseGravity(false);
    body.setConstraints(engine::kFreezeAll);
    return piece;
}

// The loft's coordinates are in the model's space, and the piece is placed at the centre of its
// bounds. Its collider is the bounding box, so a swept or tapered piece collides over more room
// than it fills.
engine::GameObject& loftPart(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject& i_Model,
                             const Loft& i_Loft, const std::shared_ptr<engine::Material>& i_Material) {
    LoftMesh shape = loftMesh(i_Loft);
    return part(i_Scene, i_Name, i_Model, shape.centre, shape.size, i_Material, shape.mesh);
}

// Both halves of a pair (wings, stabilisers, struts), the left one mirrored from the right.
void loftPair(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject& i_Model, Loft i_Right,
              const std::shared_ptr<engine::Material>& i_Material) {
    // i_Right is a copy, so it can be mirrored in place once the right half is built. Negating x
    // of both centres is enough, as the sections are symmetric: a wing from x 0.4 to 3.1 becomes
    // one from -0.4 to -3.1. The left half gets its own mesh, which avoids a negative scale.
    loftPart(i_Scene, i_Name + " Right", i_Model, i_Right, i_Material);
    i_Right.fromCentre.x = -i_Right.fromCentre.x;
    i_Right.toCentre.x = -i_Right.toCentre.x;
    loftPart(i_Scene, i_Name + " Left", i_Model, i_Right, i_Material);
}

// A shape that only shows: no collider, no body.
engine::GameObject& decor(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject& i_Parent,
                          std::shared_ptr<engine::Mesh> i_Mesh,
                          const std::shared_ptr<engine::Material>& i_Material, const Vec3& i_Position,
                          const Vec3& i_Euler = Vec3(0.0f)) {
    engine::GameObject& object = node(i_Scene, i_Name, i_Parent, i_Position);
    object.transform().setLocalEulerAngles(i_Euler);
    object.addComponent<engine::MeshRenderer>(std::move(i_Mesh), i_Material);
    return object;
}

struct ModelColours {
    Vec4 body;
    Vec4 wings;
    Vec4 trim;
};

const Vec4 k_Glass{0.45f, 0.78f, 0.98f, 1.0f};
const Vec4 k_Metal{0.22f, 0.23f, 0.26f, 1.0f};
const Vec4 k_BladeColour{0.14f, 0.14f, 0.16f, 1.0f};
// The propeller turns once in this many seconds; the faint disc round it reads as the blur.
constexpr float k_PropellerTurn = 0.12f;
constexpr float k_PropellerBlurAlpha = 0.07f;
// The afterburner's flame: a short jet in the model's own space. The system runs this many
// times faster than the clock, so the lifetime the exhaust sets (30 at full speed) draws a flame
// about a second long that follows a change of speed within that second.
constexpr float k_FlamePlayback = 30.0f;
// The playback factor multiplies rate and speed too: 3 * 30 is 90 particles a second of real time,
// and 0.12 * 30 is 3.6 units a second. A lifetime of 30 therefore draws a flame about 0.12 * 30 =
// 3.6 units long.
constexpr float k_FlameRate = 3.0f;
constexpr float k_FlameSpeed = 0.12f;

// Made on the first call and shared by every flame, so a change to it shows on all of them. It is
// a copy of the default particle material, which must not become additive for other systems.
std::shared_ptr<engine::Material> flameMaterial() {
    static std::shared_ptr<engine::Material> s_Flame = [] {
        auto flame = std::make_shared<engine::Material>(*engine::defaultParticleMaterial());
        flame->name = "Afterburner";
        flame->blend = engine::BlendMode::Additive;
        return flame;
    }();
    return s_Flame;
}

// The spinning propeller at i_Position of the nose piece: a spinner, i_Blades blades, and the blur
// disc behind them.
void buildPropeller(engine::Scene& i_Scene, engine::GameObject& i_Nose, const Vec3& i_Position,
                    float i_Radius, int i_Blades, const std::shared_ptr<engine::Material>& i_Spinner) {
    // Only what hangs below the hub spins. The blur disc is a child of the nose instead, so it
    // stays still.
    engine::GameObject& hub = node(i_Scene, "Propeller", i_Nose, i_Position);
    // A cone's apex is its +y: pitched down a quarter turn it points ahead.
    decor(i_Scene, "Spinner", hub, engine::Mesh::cone(0.2f, 0.42f, 10), i_Spinner, {0.0f, 0.0f, 0.12f},
          {90.0f, 0.0f, 0.0f});
    auto blade = material(k_BladeColour);
    for (int i = 0; i < i_Blades; ++i) {
        // Each blade reaches from the hub out to the radius.
        const Vec3 roll{0.0f, 0.0f, 360.0f * float(i) / float(i_Blades)};
        // The box is centred on its object, so it is moved out by half its length along its own
        // rolled direction and its inner end meets the hub. With two blades and a radius of 0.95
        // the centres lie at y 0.475 and -0.475.
        decor(i_Scene, "Blade " + std::to_string(i), hub, engine::Mesh::box({0.16f, i_Radius, 0.04f}), blade,
              engine::fromEuler(roll) * Vec3(0.0f, i_Radius * 0.5f, 0.0f), roll);
    }
    auto blur = material({0.9f, 0.9f, 0.95f, k_PropellerBlurAlpha});
    // The low alpha needs this flag to show as a see-through disc.
    blur->transparent = true;
    decor(i_Scene, "Blur", i_Nose, engine::Mesh::cylinder(i_Radius, 0.01f, 20), blur,
          i_Position + Vec3(0.0f, 0.0f, -0.02f), {90.0f, 0.0f, 0.0f});

    // A full turn about z in 0.12 seconds is about 8.3 turns a second. A loop count of -1 repeats
    // without end, and the incremental loop carries on from the angle the last one reached.
    Rotator& rotator = hub.addComponent<Rotator>();
    rotator.FinalLocalRotation = {0.0f, 0.0f, 360.0f};
    rotator.Duration = k_PropellerTurn;
    rotator.LoopCount = -1;
    rotator.LoopType = engine::LoopType::Incremental;
    rotator.PlayOnEnable = true;
    // Neither the reset's tween sweep nor the animators' reset touch it: the propeller alone
    // stops it, and showing the model starts it.
    rotator.UseTweenID = true;
    rotator.TweenID = QuarrixSDKSlim::TweenIDsBase::NoKillOnReset;
    // Propeller refers to the rotator, so the rotator has to be added first.
    hub.addComponent<Propeller>().m_Rotater = rotator;
}

// The afterburner nozzles at the tail, each with its flame, and the model's JetBurner over them.
void buildAfterburners(engine::Scene& i_Scene, engine::GameObject& i_Model,
                       const std::vector<Vec3>& i_Nozzles, float i_Radius, const Vec4& i_Flame) {
    // One JetBurner per model holds that model's flames in nozzle order.
    JetBurner& burner = i_Model.addComponent<JetBurner>();
    auto metal = material(k_Metal);
    for (std::size_t i = 0; i < i_Nozzles.size(); ++i) {
        const std::string name = "Afterburner " + std::to_string(i);
        // The nozzle is 0.3 long and sits 0.1 ahead of the flame's origin, so it reaches from 0.05
        // behind that point to 0.25 ahead of it. On the trainer that is z -2.3 to -2.0, which
        // overlaps the tail's end at -2.1 and leaves no gap.
        decor(i_Scene, name + " Nozzle", i_Model, engine::Mesh::cylinder(i_Radius, 0.3f, 10), metal,
              i_Nozzles[i] + Vec3(0.0f, 0.0f, 0.1f), {90.0f, 0.0f, 0.0f});
        engine::GameObject& jet = node(i_Scene, name, i_Model, i_Nozzles[i]);
        // Out of the tail, backwards.
        jet.transform().setLocalEulerAngles({0.0f, 180.0f, 0.0f});
        engine::ParticleSystem& flame = jet.addComponent<engine::ParticleSystem>();
        flame.material = flameMaterial();
        // In local space the particles travel with the plane and keep the shape of a jet; in world
        // space they would be left behind in flight.
        flame.simulationSpace = engine::SimulationSpace::Local;
        flame.playbackSpeed = k_FlamePlayback;
        flame.rateOverTime = k_FlameRate;
        flame.startSpeed = engine::FloatRange(k_FlameSpeed * 0.8f, k_FlameSpeed * 1.2f);
        // The size follows the nozzle: a radius of 0.13 gives particles of about 0.46 to 0.59.
        flame.startSize = engine::FloatRange(i_Radius * 3.5f, i_Radius * 4.5f);
        flame.startColour = engine::ColourRange(i_Flame, Vec4(1.0f, 0.9f, 0.45f, i_Flame.w));
        // With a lifetime of zero no flame shows until a longer one is set from outside this
        // builder.
        flame.startLifetime = engine::FloatRange(0.0f);
        flame.shape = engine::EmitterShape::Cone;
        flame.angle = 4.0f;
        flame.radius = i_Radius * 0.5f;
        burner.m_AfterBurner.push_back(flame);
    }
}

// A high-wing trainer: a boxy cabin, a straight tapered wing on top, a swept fin, two blades.
void buildTrainer(engine::Scene& i_Scene, engine::GameObject& i_Model) {
    // The colours are given in the struct's order: body, wings, trim.
    const ModelColours c{
        {0.90f, 0.27f, 0.22f, 1.0f}, {0.96f, 0.95f, 0.92f, 1.0f}, {0.17f, 0.22f, 0.38f, 1.0f}};
    auto body = material(c.body), wings = material(c.wings), trim = material(c.trim);
    using A = Loft::Axis;
    loftPart(i_Scene, "Fuselage", i_Model,
             {A::Z, {0.0f, 0.15f, -2.1f}, {0.42f, 0.42f}, {0.0f, 0.0f, 1.2f}, {0.86f, 0.8f}}, body);
    // The nose is kept because the propeller is attached to it and moves with that piece.
    engine::GameObject& nose =
        loftPart(i_Scene, "Nose", i_Model,
                 {A::Z, {0.0f, 0.0f, 1.2f}, {0.86f, 0.8f}, {0.0f, -0.02f, 1.95f}, {0.6f, 0.56f}}, trim);
    loftPart(i_Scene, "Cockpit", i_Model,
             {A::Z, {0.0f, 0.52f, -0.1f}, {0.6f, 0.22f}, {0.0f, 0.5f, 0.9f}, {0.7f, 0.2f}},
             material(k_Glass));
    // For an x loft the sizes are thickness and chord, so this wing narrows from 1.35 to 0.95 in
    // chord and from 0.16 to 0.1 in thickness.
    loftPair(i_Scene, "Wing", i_Model,
             {A::X, {0.4f, 0.56f, 0.25f}, {0.16f, 1.35f}, {3.1f, 0.6f, 0.1f}, {0.1f, 0.95f}}, wings);
    loftPair(i_Scene, "Stabilizer", i_Model,
             {A::X, {0.2f, 0.22f, -1.8f}, {0.09f, 0.75f}, {1.25f, 0.22f, -1.95f}, {0.06f, 0.45f}}, wings);
    loftPart(i_Scene, "Tail Fin", i_Model,
             {A::Y, {0.0f, 0.32f, -1.75f}, {0.1f, 0.9f}, {0.0f, 1.2f, -2.1f}, {0.07f, 0.5f}}, trim);
    // The nose sits at the centre of its bounds, here (0, 0, 1.575). Subtracting that turns the
    // model position (0, -0.02, 1.98) into (0, -0.02, 0.405) below the nose, 0.03 ahead of its
    // front face.
    const Vec3 hub = nose.transform().localPosition();
    buildPropeller(i_Scene, nose, Vec3(0.0f, -0.02f, 1.98f) - hub, 0.95f, 2, trim);
    buildAfterburners(i_Scene, i_Model, {{0.0f, 0.15f, -2.25f}}, 0.13f, {1.0f, 0.55f, 0.15f, 0.8f});
    // buildPlane looks this empty object up by name in each model, so a new model needs one too.
    node(i_Scene, "Chassis", i_Model, {0.0f, -0.9f, 0.8f});
}

// A low-wing racer: long and slim, a pointed nose, swept wings and tall fin, three blades and
// twin afterburners.
void buildRacer(engine::Scene& i_Scene, engine::GameObject& i_Model) {
    const ModelColours c{
        {0.16f, 0.40f, 0.88f, 1.0f}, {1.0f, 0.80f, 0.16f, 1.0f}, {0.97f, 0.97f, 0.98f, 1.0f}};
    auto body = material(c.body), wings = material(c.wings), trim = material(c.trim);
    using A = Loft::Axis;
    loftPart(i_Scene, "Fuselage", i_Model,
             {A::Z, {0.0f, 0.08f, -2.3f}, {0.36f, 0.34f}, {0.0f, 0.0f, 1.1f}, {0.74f, 0.7f}}, body);
    engine::GameObject& nose =
        loftPart(i_Scene, "Nose", i_Model,
                 {A::Z, {0.0f, 0.0f, 1.1f}, {0.74f, 0.7f}, {0.0f, -0.04f, 2.2f}, {0.3f, 0.3f}}, wings);
    loftPart(i_Scene, "Cockpit", i_Model,
             {A::Z, {0.0f, 0.44f, -0.6f}, {0.3f, 0.08f}, {0.0f, 0.48f, 0.6f}, {0.5f, 0.26f}},
             material(k_Glass));
    // The sweep comes from the centres alone: z falls from 0.2 at the root to -0.75 at the tip
    // over a span of 2.6, about 20 degrees.
    loftPair(i_Scene, "Wing", i_Model,
             {A::X, {0.3f, -0.22f, 0.2f}, {0.13f, 1.55f}, {2.9f, -0.08f, -0.75f}, {0.06f, 0.6f}}, wings);
    loftPair(i_Scene, "Stabilizer", i_Model,
             {A::X, {0.15f, 0.12f, -1.9f}, {0.07f, 0.65f}, {1.05f, 0.18f, -2.25f}, {0.05f, 0.35f}}, trim);
    loftPart(i_Scene, "Tail Fin", i_Model,
             {A::Y, {0.0f, 0.25f, -1.8f}, {0.09f, 1.0f}, {0.0f, 1.35f, -2.45f}, {0.06f, 0.45f}}, wings);
    const Vec3 hub = nose.transform().localPosition();
    // The nose's centre is at z 1.65, so the propeller ends up 0.57 ahead of it, just in front of
    // the tip at 2.2.
    buildPropeller(i_Scene, nose, Vec3(0.0f, -0.04f, 2.22f) - hub, 0.85f, 3, trim);
    // The nozzles are 0.24 apart with a radius of 0.1 each, which leaves a gap of 0.04; beyond a
    // radius of 0.12 they would run into each other.
    buildAfterburners(i_Scene, i_Model, {{-0.12f, 0.06f, -2.4f}, {0.12f, 0.06f, -2.4f}}, 0.1f,
                      {0.45f, 0.7f, 1.0f, 0.85f});
    node(i_Scene, "Chassis", i_Model, {0.0f, -0.85f, 0.9f});
}

// A biplane: stubby and round-nosed, two straight wings joined by struts, a broad fin, four
// blades.
void buildBiplane(engine::Scene& i_Scene, engine::GameObject& i_Model) {
    const ModelColours c{
        {0.25f, 0.62f, 0.36f, 1.0f}, {0.98f, 0.91f, 0.72f, 1.0f}, {0.80f, 0.20f, 0.18f, 1.0f}};
    auto body = material(c.body), wings = material(c.wings), trim = material(c.trim);
    using A = Loft::Axis;
    loftPart(i_Scene, "Fuselage", i_Model,
             {A::Z, {0.0f, 0.18f, -1.9f}, {0.46f, 0.5f}, {0.0f, 0.02f, 1.0f}, {0.92f, 0.9f}}, body);
    engine::GameObject& nose =
        loftPart(i_Scene, "Nose", i_Model,
                 {A::Z, {0.0f, 0.02f, 1.0f}, {0.7f, 0.7f}, {0.0f, 0.02f, 1.6f}, {0.66f, 0.66f}}, trim);
    // The round cowling over the square nose piece.
    decor(i_Scene, "Cowling", nose, engine::Mesh::cylinder(0.52f, 0.6f, 10), trim, Vec3(0.0f),
          {90.0f, 0.0f, 0.0f});
    loftPart(i_Scene, "Cockpit", i_Model,
             {A::Z, {0.0f, 0.56f, -0.5f}, {0.5f, 0.08f}, {0.0f, 0.58f, 0.05f}, {0.56f, 0.3f}},
             material(k_Glass));
    loftPair(i_Scene, "Wing", i_Model,
             {A::X, {0.45f, -0.3f, 0.45f}, {0.12f, 1.1f}, {2.4f, -0.22f, 0.4f}, {0.1f, 1.0f}}, wings);
    // This wing starts at x 0, so its two halves meet in the middle above the cockpit and need no
    // fuselage between them.
    loftPair(i_Scene, "Upper Wing", i_Model,
             {A::X, {0.0f, 0.95f, 0.6f}, {0.12f, 1.1f}, {2.5f, 0.98f, 0.55f}, {0.1f, 1.0f}}, wings);
    // The strut's ends at y -0.22 and 0.93 lie inside the lower and the upper wing at x 1.9. If
    // either wing moves in height, the strut has to follow or a gap opens.
    loftPair(i_Scene, "Strut", i_Model,
             {A::Y, {1.9f, -0.22f, 0.45f}, {0.07f, 0.12f}, {1.9f, 0.93f, 0.55f}, {0.07f, 0.12f}}, trim);
    loftPair(i_Scene, "Stabilizer", i_Model,
             {A::X, {0.2f, 0.24f, -1.65f}, {0.09f, 0.7f}, {1.2f, 0.24f, -1.75f}, {0.07f, 0.5f}}, wings);
    loftPart(i_Scene, "Tail Fin", i_Model,
             {A::Y, {0.0f, 0.4f, -1.5f}, {0.1f, 0.85f}, {0.0f, 1.15f, -1.85f}, {0.08f, 0.6f}}, trim);
    // The offset is already relative to the nose, whose centre is at z 1.3, so the propeller sits
    // at z 1.64, 0.04 ahead of the nose and its cowling.
    buildPropeller(i_Scene, nose, Vec3(0.0f, 0.0f, 0.34f), 1.0f, 4, wings);
    buildAfterburners(i_Scene, i_Model, {{0.0f, 0.2f, -2.0f}}, 0.15f, {1.0f, 0.4f, 0.12f, 0.8f});
    node(i_Scene, "Chassis", i_Model, {0.0f, -0.9f, 0.7f});
}

// The leg's origin is its upper end, the point it folds about. The strut is centred half a leg
// length below it and the wheel a full length below, so turning the leg object swings both.
engine::GameObject& buildLeg(engine::Scene& i_Scene, engine::GameObject& i_Wheels, const std::string& i_Name,
                             const Vec3& i_Pivot) {
    engine::GameObject& leg = node(i_Scene, i_Name, i_Wheels, i_Pivot);
    engine::GameObject& strut = node(i_Scene, "Strut", leg, {0.0f, -k_LegLength * 0.5f, 0.0f});
    strut.addComponent<engine::MeshRenderer>(engine::Mesh::cylinder(0.04f, k_LegLength),
                                             material({0.6f, 0.6f, 0.62f, 1.0f}));
    engine::GameObject& wheel = node(i_Scene, "Wheel", leg, {0.0f, -k_LegLength, 0.0f});
    wheel.setTag(k_WheelTag);
    // A cylinder's axis is its y; rolled a quarter turn it lies along x and becomes the axle.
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
    // Targets and legs must be paired the same way, front, left and right, since the two back legs
    // turn in opposite directions.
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
    // In world space the particles stay where they were emitted, so the boost leaves a streak
    // behind the moving plane, unlike the afterburner's flame.
    system.simulationSpace = engine::SimulationSpace::World;
    return system;
}

// Hands only the boost particles to o_Movement. The trails and the explosion are merely placed
// under the plane, the explosion under the name PlayerHealth defines for it.
void buildEffects(engine::Scene& i_Scene, engine::GameObject& i_Plane, PlaneMovement& o_Movement) {
    for (float x : {-0.25f, 0.25f})
        o_Movement.m_BoostParticle.push_back(particles(i_Scene, x < 0 ? "Boost Left" : "Boost Right", i_Plane,
                                                       {x, 0.0f, -1.8f}, {0.4f, 0.8f, 1.0f, 1.0f}, false));

    // The trails hang on the plane and not on a model, so one pair serves all three. At x 3.2 they
    // lie just outside the widest wing, the trainer's, which ends at 3.1.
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
    // Two systems on the same spot, one orange and one grey, make up the explosion.
    for (const Vec4& colour : {Vec4(1.0f, 0.55f, 0.1f, 1.0f), Vec4(0.3f, 0.3f, 0.3f, 0.8f)}) {
        engine::GameObject& burst = node(i_Scene, "Burst", explosion);
        engine::ParticleSystem& system = burst.addComponent<engine::ParticleSystem>();
        system.playOnAwake = false;
        system.looping = false;
        system.duration = 1.0f;
        system.shape = engine::EmitterShape::Sphere;
        // With no steady rate, the single burst of 60 particles at time 0 is the whole effect, and
        // since looping is off it runs once per play.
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
    // The line's points are given in world coordinates, so the plane's own position and attitude
    // do not move or tilt them.
    renderer.useWorldSpace = true;
    renderer.setWidth(0.08f);
    renderer.setColour({1.0f, 1.0f, 1.0f, 0.9f});
    o_Movement.m_LineRenderer = renderer;

    engine::GameObject& label = node(i_Scene, "Height Label", i_Plane);
    engine::TextLabel3D& text = label.addComponent<engine::TextLabel3D>();
    text.size = 0.9f;
    text.faceCamera = true;
    // Anchored at its lower middle, the text grows upwards from the label's position.
    text.textAnchor = engine::TextAnchor::LowerCenter;
    // Both the object and its text component are handed over, so the flight code can reach either.
    o_Movement.m_LandingTextObject = label;
    o_Movement.m_LandingText = text;
}

// Goes down the whole tree, because setting the layer of one object leaves its children as they
// are. Objects added after the call are not covered.
void setLayerDeep(engine::GameObject& i_Object, int i_Layer) {
    i_Object.setLayer(i_Layer);
    for (engine::Transform* child : i_Object.transform().children())
        setLayerDeep(child->gameObject(), i_Layer);
}

} // namespace

// Clears the plane's own bit in the default mask, so a ray cast down from the plane does not stop
// at its own colliders. For a layer number of 8 the cleared bit would be 1 << 8 = 256.
std::uint32_t planeDetectLayers() {
    return engine::Physics::kDefaultRaycastLayers & ~(1u << static_cast<unsigned>(k_PlaneLayer));
}

PlaneMovement& buildPlane(engine::Scene& i_Scene, const engine::Vec3& i_GroundPosition) {
    engine::Physics::setLayerName(k_PlaneLayer, k_PlaneLayerName);
    engine::GameObject& plane = i_Scene.createObject("Plane");
    plane.setTag(k_PlayerTag);
    // Raised by the stand height, so the bottom of the box lies exactly at i_GroundPosition.
    plane.transform().setPosition(i_GroundPosition + Vec3(0.0f, k_PlaneStandHeight, 0.0f));

    engine::Rigidbody& body = plane.addComponent<engine::Rigidbody>();
    body.setMass(1.0f);
    // The cameras follow it: drawn between its step poses so 60 fps shows no judder.
    body.setInterpolate(true);
    // The attitude comes from the flight code alone, never from contacts.
    body.setConstraints(engine::kFreezeRotation);
    engine::BoxCollider& box = plane.addComponent<engine::BoxCollider>(k_BoxSize, k_BoxCenter);
    plane.addComponent<engine::SphereCollider>(k_FlightColliderRadius).setIsTrigger(true);

    // The first child is the visual model the boost spins; each boost zone shows the next plane.
    engine::GameObject& models = node(i_Scene, "Model", plane);
    PlaneTheme& theme = plane.addComponent<PlaneTheme>();
    using Builder = void (*)(engine::Scene&, engine::GameObject&);
    // The order of this list is the order of the planes: the trainer is index 0, the racer 1 and
    // the biplane 2.
    const Builder builders[] = {buildTrainer, buildRacer, buildBiplane};
    for (std::size_t i = 0; i < std::size(builders); ++i) {
        engine::GameObject& model = node(i_Scene, "Model " + std::to_string(i), models);
        builders[i](i_Scene, model);
        // The two lists run in parallel, so a model and its chassis must be pushed in the same
        // pass to share an index.
        theme.m_AllPlanes.push_back(model);
        theme.m_PlaneChasses.push_back(engine::Ref<engine::GameObject>(model.findChild("Chassis")));
    }
    // Called once both lists are filled, with the index of the trainer.
    theme.ResetPlanes(0);

    PlaneMovement& movement = plane.addComponent<PlaneMovement>();
    movement.m_RigidPlane = body;
    movement.m_PlayerCollider = box;
    movement.m_PlaneTheme = theme;
    // The wheels belong to the plane and not to a model, so the same set stays in use whichever
    // model is shown.
    movement.m_PlaneWheels = buildWheels(i_Scene, plane);
    movement.m_DetectLayer = planeDetectLayers();
    buildEffects(i_Scene, plane, movement);
    buildHeightMeter(i_Scene, plane, movement);

    // Comes after every builder above, so that each of their objects is left out of
    // planeDetectLayers. A child created later would keep its own layer and could be hit by the
    // plane's rays.
    setLayerDeep(plane, k_PlaneLayer);
    // Needs the finished plane, with its pieces and the explosion child in place.
    AddPlaneDamage(plane);
    return movement;
}

} // namespace glidepath

/*
 * Assembles a scene of ground, trees, a circling flyer, particles, an animated ring and two
 * cameras. One height function shapes the terrain mesh, places the trees, emitters and ring, and
 * feeds the flyer's height read-out, so they agree on where the ground is. buildRenderDemo runs
 * the builders in turn: the flyer must exist before the cameras, since one is parented to it, and
 * the animator before the controls that trigger it. From then on two behaviours do the per-frame
 * work, while key presses find the effects and animators by looking them up in the scene.
 */
#include "app/demo/RenderDemo.h"

#include <cmath>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostEffects.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextLabel3D.h"
#include "engine/render/TrailRenderer.h"

namespace glidepath {

namespace {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

const Vec4 kSky(0.55f, 0.75f, 0.95f, 1.0f);
constexpr float kTerrainSize = 220.0f;
// Samples per side, edges included: 48 samples make 47 cells, each 220 / 47, or about 4.7 units,
// wide.
constexpr int kTerrainSamples = 48;

// Pure function of world x and z, so it can be called at any time, before or after the mesh
// exists. At x = 0, z = 20 the hills come to about 2.96, the valley factor cuts that to 0.89, and
// the result is about -3.1.
float terrainHeight(float x, float z) {
    // Rolling hills rising towards the back, with a valley down the middle for the flyer.
    float hills = 6.0f * std::sin(x * 0.05f) * std::cos(z * 0.04f) + 3.0f * std::sin(x * 0.13f + z * 0.07f);
    // 0 on the centre line and close to 1 far out: at x = 30 it is 1 - exp(-1), about 0.63. With
    // the 0.3 added below, hills keep 30% of their height in the valley and reach up to 130% at
    // the sides.
    float valley = 1.0f - std::exp(-x * x / 900.0f);
    return hills * (0.3f + valley) + std::max(0.0f, z - 20.0f) * 0.12f - 4.0f;
}

// Bands are tested from low to high and each limit belongs to the band above it, so a height of
// exactly 6 already gets the third colour.
Vec4 terrainColour(float height) {
    if (height < -3.0f) return Vec4(0.35f, 0.62f, 0.3f, 1);
    if (height < 6.0f) return Vec4(0.45f, 0.68f, 0.32f, 1);
    if (height < 14.0f) return Vec4(0.55f, 0.45f, 0.32f, 1);
    return Vec4(0.95f, 0.95f, 0.97f, 1);
}

// Flies its object round an ellipse above the valley, nose along the path, and keeps a height
// line and a distance label under it, like the plane does over the runway.
class DemoFlyer : public engine::Behaviour {
public:
    engine::Ref<engine::LineRenderer> line;
    engine::Ref<engine::TextLabel3D> label;

protected:
    void update() override {
        // One lap takes 2 * pi / 0.6, about 10.5 seconds. The path depends on the clock alone, not
        // on the previous frame, so a slow frame causes no drift.
        float t = engine::Time::time() * 0.6f + 0.7f;
        Vec3 p(std::sin(t) * 14.0f, 14.0f + std::sin(t * 2.0f) * 3.0f, 30.0f + std::cos(t) * 16.0f);
        // The derivative of p with respect to t, which is the direction of travel. Change it
        // together with p, or the nose leaves the path. It can't be zero, because sin(t) and
        // cos(t) never vanish together.
        Vec3 ahead(std::cos(t) * 14.0f, std::cos(t * 2.0f) * 6.0f, -std::sin(t) * 16.0f);
        transform().setPosition(p);
        // The roll stands on the right of the product, so it turns the flyer about its own nose
        // before the heading is applied. It swings between -25 and 25 degrees.
        transform().setRotation(engine::lookRotation(ahead) *
                                engine::angleAxis(-std::cos(t) * 25.0f, engine::kForward));
        float ground = terrainHeight(p.x, p.z);
        if (line) line->setPositions({p, Vec3(p.x, ground, p.z)});
        if (label) {
            label->transform().setPosition(Vec3(p.x, ground + 1.5f, p.z));
            // The cast comes before the doubling, so the label shows even numbers: a gap of 15.7
            // becomes 15 and then "30 m".
            label->text = std::to_string(static_cast<int>(p.y - ground) * 2) + " m";
        }
    }
};

// Fires the hover's trigger every few seconds, so the animator shows without a key press.
class DemoControls : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;

protected:
    void update() override {
        m_sinceJump += engine::Time::deltaTime();
        // Without an animator the time keeps adding up, so the trigger fires on the first update
        // after one is set. Starting again from zero drops the overshoot, so the gaps are 3
        // seconds or slightly more.
        if (m_sinceJump >= 3.0f && animator) {
            animator->setTrigger("Action");
            m_sinceJump = 0.0f;
        }
    }

private:
    float m_sinceJump = 0.0f;
};

// Makes a new material on each call; callers that want several renderers to share one keep the
// pointer and pass it on.
std::shared_ptr<engine::Material> material(const Vec4& colour, bool lit = true) {
    auto m = engine::Material::create(colour);
    m->lit = lit;
    return m;
}

// Samples the height function row by row along z, builds the mesh from it, colours the vertices by
// height, then plants the trees.
void buildTerrain(engine::Scene& scene) {
    std::vector<float> heights;
    for (int r = 0; r < kTerrainSamples; ++r)
        for (int c = 0; c < kTerrainSamples; ++c) {
            float x = (c / float(kTerrainSamples - 1) - 0.5f) * kTerrainSize;
            // Rows run from z = -50 to 170. The 60 added here has to match the z of the terrain
            // object below, or the drawn hills would no longer lie where terrainHeight puts them.
            float z = (r / float(kTerrainSamples - 1) - 0.5f) * kTerrainSize + 60.0f;
            heights.push_back(terrainHeight(x, z));
        }
    auto mesh =
        engine::Mesh::heightField(heights, kTerrainSamples, kTerrainSamples, Vec2(kTerrainSize), true);
    // Refilled with one colour per position. The terrain object stands at y = 0, so a vertex's own
    // y is also the height that terrainColour expects.
    mesh->colours.clear();
    for (const Vec3& p : mesh->positions)
        mesh->colours.push_back(terrainColour(p.y));
    // Has to follow the edits to the colours, as they were made directly on the mesh's data.
    mesh->markChanged();
    engine::GameObject& terrain = scene.createObject("Terrain");
    terrain.transform().setPosition(Vec3(0, 0, 60));
    terrain.addComponent<engine::MeshRenderer>(mesh, material(Vec4(1)));

    // A few low-poly trees along the valley.
    auto trunk = engine::Mesh::cylinder(0.3f, 2.0f, 6);
    auto crown = engine::Mesh::cone(1.4f, 3.5f, 7);
    auto bark = material(Vec4(0.45f, 0.3f, 0.2f, 1)), leaves = material(Vec4(0.2f, 0.5f, 0.25f, 1));
    for (int i = 0; i < 24; ++i) {
        // Odd trees go right and even ones left, 9 to 19 units from the centre. The remainder
        // scatters them the same way on every run: i = 1 gives 37 % 11 = 4, so x = 13 and z =
        // 12.5.
        float x = (i % 2 ? 1.0f : -1.0f) * (9.0f + (i * 37 % 11)), z = 8.0f + i * 4.5f;
        engine::GameObject& tree = scene.createObject("Tree");
        // The extra 1.0 is half the trunk's height of 2, so that the trunk stands on the ground
        // instead of sinking halfway into it.
        tree.transform().setPosition(Vec3(x, terrainHeight(x, z) + 1.0f, z));
        tree.addComponent<engine::MeshRenderer>(trunk, bark);
        engine::GameObject& top = scene.createObject("Crown", &tree);
        top.transform().setLocalPosition(Vec3(0, 2.6f, 0));
        top.addComponent<engine::MeshRenderer>(crown, leaves);
    }
}

// Returns the flyer so that buildCameras can hang a camera on it.
engine::GameObject& buildFlyer(engine::Scene& scene) {
    engine::GameObject& flyer = scene.createObject("Flyer");
    auto skin = material(Vec4(1));
    skin->texture = engine::Texture::checker(64, 8, Vec4(0.95f, 0.3f, 0.2f, 1), Vec4(1, 0.95f, 0.9f, 1));
    // The body; the wings and tail are children so the whole thing turns together.
    flyer.addComponent<engine::MeshRenderer>(engine::Mesh::box(Vec3(1.0f, 1.0f, 4.0f)), skin);
    engine::GameObject& wings = scene.createObject("Wings", &flyer);
    wings.addComponent<engine::MeshRenderer>(engine::Mesh::box(Vec3(7.0f, 0.15f, 1.3f)), skin);
    engine::GameObject& tail = scene.createObject("Tail", &flyer);
    tail.transform().setLocalPosition(Vec3(0, 0.6f, -1.7f));
    tail.addComponent<engine::MeshRenderer>(engine::Mesh::box(Vec3(0.15f, 1.2f, 0.6f)), skin);

    engine::TrailRenderer& trail = flyer.addComponent<engine::TrailRenderer>();
    trail.time = 1.5f;
    trail.startWidth = 0.8f;
    trail.endWidth = 0.1f;
    trail.startColour = Vec4(1, 1, 1, 0.9f);
    trail.endColour = Vec4(1, 1, 1, 0);

    // The line and the label are objects of their own, not children of the flyer, so they don't
    // bank with it; DemoFlyer places them in world space on each update.
    engine::GameObject& lineObject = scene.createObject("HeightLine");
    engine::LineRenderer& line = lineObject.addComponent<engine::LineRenderer>();
    line.setWidth(0.15f);
    line.setColour(Vec4(1, 1, 0.2f, 1));
    engine::GameObject& labelObject = scene.createObject("HeightLabel");
    engine::TextLabel3D& label = labelObject.addComponent<engine::TextLabel3D>();
    label.size = 2.2f;
    label.colour = Vec4(1, 1, 1, 1);
    label.textAnchor = engine::TextAnchor::LowerCenter;
    label.faceCamera = true;

    DemoFlyer& mover = flyer.addComponent<DemoFlyer>();
    mover.line = &line;
    mover.label = &label;
    return flyer;
}

void buildParticles(engine::Scene& scene) {
    engine::GameObject& fountain = scene.createObject("Fountain");
    fountain.transform().setPosition(Vec3(-5, terrainHeight(-5, 20), 20));
    fountain.transform().setEulerAngles(Vec3(-90, 0, 0)); // the cone's +z points up
    engine::ParticleSystem& sparks = fountain.addComponent<engine::ParticleSystem>();
    // Particles live in world space, so ones already emitted stay on their course even if the
    // emitter is moved or turned.
    sparks.simulationSpace = engine::SimulationSpace::World;
    sparks.rateOverTime = 60.0f;
    sparks.startLifetime = engine::FloatRange(1.0f, 1.8f);
    sparks.startSpeed = engine::FloatRange(7.0f, 10.0f);
    sparks.startSize = engine::FloatRange(0.4f, 0.8f);
    sparks.startColour = engine::ColourRange(Vec4(1, 0.9f, 0.3f, 1), Vec4(1, 0.4f, 0.1f, 1));
    sparks.gravityModifier = 1.0f;
    sparks.angle = 15.0f;
    sparks.radius = 0.3f;
    // A copy, so that additive blending applies to these sparks only and the shared default
    // material keeps its own mode.
    auto glow = std::make_shared<engine::Material>(*engine::defaultParticleMaterial());
    glow->blend = engine::BlendMode::Additive;
    sparks.material = glow;
    sparks.bursts = {{0.0f, 30}};

    engine::GameObject& smokeObject = scene.createObject("Smoke");
    smokeObject.transform().setPosition(Vec3(7, terrainHeight(7, 40) + 1, 40));
    engine::ParticleSystem& smoke = smokeObject.addComponent<engine::ParticleSystem>();
    smoke.shape = engine::EmitterShape::Sphere;
    smoke.radius = 1.0f;
    smoke.rateOverTime = 15.0f;
    smoke.startLifetime = 3.0f;
    smoke.startSpeed = engine::FloatRange(0.5f, 1.5f);
    smoke.startSize = engine::FloatRange(1.5f, 3.0f);
    smoke.startColour = Vec4(0.9f, 0.9f, 0.95f, 0.7f);
    // Negative gravity makes the smoke drift upwards.
    smoke.gravityModifier = -0.1f;
    smoke.simulationSpace = engine::SimulationSpace::World;
}

engine::Animator& buildHover(engine::Scene& scene) {
    // A spinning ring that hovers and, on "Action", jumps and flashes before hovering again.
    engine::GameObject& root = scene.createObject("Ring");
    root.transform().setPosition(Vec3(6, terrainHeight(6, 18) + 4.0f, 18));
    // The ring is a child of the object that holds the animator. The clips move the child around
    // its local origin, so the root's place in the world is untouched. The tracks find it by the
    // name "Torus", so renaming it here means renaming it in them.
    engine::GameObject& ring = scene.createObject("Torus", &root);
    auto gold = material(Vec4(1, 0.8f, 0.2f, 1));
    gold->emission = Vec3(0.25f, 0.18f, 0.0f);
    ring.addComponent<engine::MeshRenderer>(engine::Mesh::torus(1.6f, 0.35f, 24, 10), gold);

    engine::AnimationClip hover;
    hover.length = 2.0f;
    hover.loop = true;
    // The turn from 0 to 360 degrees and the bob from 0 through 0.6 back to 0 both end in the pose
    // they began with, which hides the seam of the loop.
    hover.tracks = {{engine::AnimatedProperty::LocalEulerAngles,
                     "Torus",
                     {{0, Vec4(90, 0, 0, 0)}, {2, Vec4(90, 360, 0, 0)}}},
                    {engine::AnimatedProperty::LocalPosition,
                     "Torus",
                     {{0, Vec4(0)}, {1, Vec4(0, 0.6f, 0, 0)}, {2, Vec4(0)}}}};
    engine::AnimationClip jump;
    jump.length = 0.8f;
    // Scale and colour have no track in the hover clip, so this one must bring them back itself:
    // it ends at scale 1 and in the same gold as the material.
    jump.tracks = {
        {engine::AnimatedProperty::LocalPosition,
         "Torus",
         {{0, Vec4(0)}, {0.4f, Vec4(0, 4, 0, 0)}, {0.8f, Vec4(0)}}},
        {engine::AnimatedProperty::LocalScale, "Torus", {{0, Vec4(1)}, {0.4f, Vec4(1.5f)}, {0.8f, Vec4(1)}}},
        {engine::AnimatedProperty::MaterialColour,
         "Torus",
         {{0, Vec4(1, 0.8f, 0.2f, 1)}, {0.4f, Vec4(1, 0.3f, 0.9f, 1)}, {0.8f, Vec4(1, 0.8f, 0.2f, 1)}}}};
    engine::Animator& animator = root.addComponent<engine::Animator>();
    animator.addState({"Hover", hover, 1.0f});
    animator.addState({"Jump", jump, 1.0f});
    // The name has to match the string set by DemoControls and renderDemoKey. The way back needs
    // no trigger, as it is taken when the jump clip ends.
    animator.addTransition({"Hover", "Jump", engine::AnimatorTransition::Condition::Trigger, "Action"});
    animator.addTransition({"Jump", "Hover", engine::AnimatorTransition::Condition::ClipEnd, ""});
    return animator;
}

void buildCameras(engine::Scene& scene, engine::GameObject& flyer) {
    engine::GameObject& eye = scene.createObject("Main Camera");
    eye.setTag(engine::Camera::kMainCameraTag);
    eye.transform().setPosition(Vec3(0, 18, -20));
    eye.transform().setEulerAngles(Vec3(16, 0, 0));
    engine::Camera& main = eye.addComponent<engine::Camera>();
    main.backgroundColour = kSky;
    main.farClip = 400.0f;
    // The effects sit on the camera's own object because renderDemoKey looks for them there. Bloom
    // is set up in full but starts switched off.
    eye.addComponent<engine::SaturationEffect>().saturation = 1.0f;
    engine::BloomEffect& bloom = eye.addComponent<engine::BloomEffect>();
    bloom.threshold = 0.75f;
    bloom.intensity = 1.2f;
    bloom.blurSize = 1.5f;
    bloom.blurIterations = 3;
    bloom.setEnabled(false);

    // The chassis-style camera rides under the flyer and draws into a texture.
    engine::GameObject& chase = scene.createObject("Chassis Camera", &flyer);
    chase.transform().setLocalPosition(Vec3(0, -3, -9));
    chase.transform().setLocalEulerAngles(Vec3(-12, 0, 0));
    engine::Camera& second = chase.addComponent<engine::Camera>();
    second.backgroundColour = Vec4(0.15f, 0.2f, 0.3f, 1);
    second.fieldOfView = 50.0f;
    // The texture is square like the monitor that shows it, so the picture isn't stretched.
    second.targetTexture = engine::RenderTexture::create(256, 256);

    // Its picture on a framed monitor in the main camera's top-right corner.
    auto screen = material(Vec4(1), false);
    screen->texture = second.targetTexture;
    screen->fog = false;
    auto frame = material(Vec4(0.1f, 0.1f, 0.12f, 1), false);
    frame->fog = false;
    engine::GameObject& monitor = scene.createObject("Monitor", &eye);
    // An offset in world units, 2 in front of the eye: changing the main camera's field of view or
    // the window's shape shifts the monitor away from the corner.
    monitor.transform().setLocalPosition(Vec3(0.36f, 0.84f, 2.0f));
    monitor.transform().setLocalEulerAngles(Vec3(-90, 0, 0));
    monitor.addComponent<engine::MeshRenderer>(engine::Mesh::plane(0.5f, 0.5f), screen);
    engine::GameObject& border = scene.createObject("MonitorFrame", &eye);
    // The frame lies 0.01 behind the screen so that the two don't fight for the same depth, and is
    // 0.04 larger, which leaves a rim of 0.02 on each side.
    border.transform().setLocalPosition(Vec3(0.36f, 0.84f, 2.01f));
    border.transform().setLocalEulerAngles(Vec3(-90, 0, 0));
    border.addComponent<engine::MeshRenderer>(engine::Mesh::plane(0.54f, 0.54f), frame);
}

} // namespace

void buildRenderDemo(engine::Scene& scene) {
    engine::RenderSettings& settings = engine::RenderSettings::of(scene);
    settings.ambientColour = Vec3(0.45f, 0.5f, 0.6f);
    settings.fog = true;
    settings.fogColour = Vec4(0.7f, 0.82f, 0.95f, 1);
    settings.fogStart = 50.0f;
    // The terrain's far edge at z = 170 is 190 units from the main camera at z = -20, so it lies
    // beyond the end of the fog and its border doesn't show.
    settings.fogEnd = 170.0f;

    engine::GameObject& sun = scene.createObject("Sun");
    sun.transform().setEulerAngles(Vec3(50, -35, 0));
    engine::Light& light = sun.addComponent<engine::Light>();
    light.colour = Vec3(1.0f, 0.95f, 0.85f);
    light.intensity = 0.9f;

    buildTerrain(scene);
    engine::GameObject& flyer = buildFlyer(scene);
    buildParticles(scene);
    engine::Animator& animator = buildHover(scene);
    buildCameras(scene, flyer);
    engine::GameObject& controls = scene.createObject("DemoControls");
    controls.addComponent<DemoControls>().animator = &animator;
}

bool renderDemoKey(engine::Scene& scene, std::string_view key) {
    engine::Camera* camera = engine::Camera::main(scene);
    // Tested before the key, so without a main camera even "A" returns false. With one, the three
    // known keys return true even if the effect or animator they look for is absent.
    if (!camera) return false;
    if (key == "S") {
        if (auto* s = camera->getComponent<engine::SaturationEffect>())
            s->saturation = s->saturation < 1.0f ? 1.0f : 0.0f;
        return true;
    }
    if (key == "B") {
        if (auto* b = camera->getComponent<engine::BloomEffect>()) b->setEnabled(!b->enabled());
        return true;
    }
    if (key == "A") {
        // Reaches each animator in the scene, not just the ring's, and leaves the timer in
        // DemoControls running as it was.
        for (engine::Animator* a : scene.findObjectsOfType<engine::Animator>())
            a->setTrigger("Action");
        return true;
    }
    return false;
}

} // namespace glidepath

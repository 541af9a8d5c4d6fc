#include <memory>

#include <benchmark/benchmark.h>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostEffects.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace {

using engine::Vec3;
using engine::Vec4;

// 500 lit meshes of four shapes and eight materials over a 20 x 25 grid, five particle systems,
// fog, and bloom plus saturation on the camera, drawn offscreen at 540 x 960.
// Low-poly props (12 to 144 triangles, like the game's) or the generators' default detail.
void buildScene(engine::Scene& scene, bool effects, bool detailed) {
    engine::GameObject& eye = scene.createObject("Main Camera");
    eye.setTag(engine::Camera::kMainCameraTag);
    eye.transform().setPosition(Vec3(0, 20, -15));
    eye.transform().setEulerAngles(Vec3(30, 0, 0));
    eye.addComponent<engine::Camera>();
    if (effects) {
        eye.addComponent<engine::SaturationEffect>().saturation = 0.6f;
        engine::BloomEffect& bloom = eye.addComponent<engine::BloomEffect>();
        bloom.threshold = 0.7f;
        bloom.blurIterations = 3;
    }
    scene.createObject("Sun").addComponent<engine::Light>().transform().setEulerAngles(Vec3(50, -30, 0));
    engine::RenderSettings::of(scene).fog = true;
    engine::RenderSettings::of(scene).fogEnd = 120.0f;

    int d = detailed ? 2 : 1;
    std::shared_ptr<engine::Mesh> meshes[] = {engine::Mesh::box(), engine::Mesh::sphere(0.6f, 8 * d, 6 * d),
                                              engine::Mesh::cylinder(0.4f, 1.2f, 8 * d),
                                              engine::Mesh::torus(0.5f, 0.15f, 12 * d, 6 * d)};
    std::vector<std::shared_ptr<engine::Material>> materials;
    for (int i = 0; i < 8; ++i)
        materials.push_back(engine::Material::create(Vec4(0.3f + 0.1f * i, 0.8f - 0.08f * i, 0.5f, 1.0f)));
    materials[0]->texture = engine::Texture::checker(64, 8, Vec4(1), Vec4(0.2f, 0.2f, 0.2f, 1));
    for (int i = 0; i < 500; ++i) {
        engine::GameObject& o = scene.createObject("mesh");
        o.transform().setPosition(Vec3((i % 20 - 10) * 2.0f, 0, (i / 20) * 2.5f));
        o.addComponent<engine::MeshRenderer>(meshes[i % 4], materials[i % 8]);
    }
    for (int i = 0; i < 5; ++i) {
        engine::GameObject& o = scene.createObject("fx");
        o.transform().setPosition(Vec3(-12.0f + 6.0f * i, 1, 20));
        o.transform().setEulerAngles(Vec3(-90, 0, 0));
        engine::ParticleSystem& ps = o.addComponent<engine::ParticleSystem>();
        ps.rateOverTime = 100.0f;
        ps.startLifetime = 2.0f;
        ps.gravityModifier = 0.3f;
        ps.simulationSpace = engine::SimulationSpace::World;
    }
}

void renderedFrame(benchmark::State& state) {
    engine::WindowOptions options;
    options.offscreen = true;
    std::string error;
    auto window = engine::Window::create(options, &error);
    if (!window) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    {
        engine::Time::reset();
        engine::Random::seed(1);
        engine::Scene scene;
        buildScene(scene, state.range(0) != 0, state.range(1) != 0);
        engine::Renderer renderer;
        // Warm up: particles reach their steady count, caches fill.
        for (int i = 0; i < 120; ++i)
            scene.frame(1.0 / 60.0);
        renderer.render(scene);
        renderer.finish();
        for (auto _ : state) {
            scene.frame(1.0 / 60.0);
            renderer.render(scene);
            renderer.finish();
        }
        state.counters["drawCalls"] = renderer.stats().drawCalls;
        state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
        state.counters["materialSwitches"] = renderer.stats().materialSwitches;
    }
}
// Arguments: effects (bloom and saturation) on or off, detailed meshes on or off. The budget
// (16 ms median on llvmpipe) is for effects on, low-poly meshes; the others show what each costs.
BENCHMARK(renderedFrame)
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The same scene's frame without drawing: what a headless run pays for it.
void simulatedFrame(benchmark::State& state) {
    engine::Time::reset();
    engine::Random::seed(1);
    engine::Scene scene;
    buildScene(scene, true, false);
    for (int i = 0; i < 120; ++i)
        scene.frame(1.0 / 60.0);
    for (auto _ : state)
        scene.frame(1.0 / 60.0);
    std::size_t particles = 0;
    for (auto* ps : scene.findObjectsOfType<engine::ParticleSystem>())
        particles += ps->particleCount();
    state.counters["particles"] = static_cast<double>(particles);
}
BENCHMARK(simulatedFrame)->Unit(benchmark::kMillisecond);

} // namespace

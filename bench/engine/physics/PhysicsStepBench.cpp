/*
 * Times physics in two ways: a whole scene frame of 0.02 s over a filled level, and a single
 * closest-hit ray over a large height field. Both grounds take their heights from the same wave
 * formula, stored row by row. The worlds are built and stepped before the timed loop, so only the
 * frame or the ray itself is measured.
 */
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

// Samples per side, so 64 cells across 200 m, each 3.125 m wide.
constexpr int kGrid = 65;
constexpr float kTerrainSize = 200.0f;

// The product of sine and cosine lies between -1 and 1, so heights stay between 0 and 6.
float hill(int col, int row) {
    return 3.0f * std::sin(float(col) * 0.3f) * std::cos(float(row) * 0.25f) + 3.0f;
}

// A level-sized world: rolling terrain, 1,000 static boxes, 50 trigger volumes, 200 bodies.
void buildLevel(Scene& scene) {
    std::vector<float> heights;
    for (int row = 0; row < kGrid; ++row)
        for (int col = 0; col < kGrid; ++col)
            heights.push_back(hill(col, row));
    GameObject& terrain = scene.createObject("Terrain");
    terrain.transform().setPosition(Vec3(-kTerrainSize * 0.5f, 0.0f, -kTerrainSize * 0.5f));
    terrain.addComponent<TerrainCollider>(kGrid, kGrid, heights, Vec2(kTerrainSize));

    for (int i = 0; i < 1000; ++i) {
        GameObject& box = scene.createObject("Box");
        // Boxes stand 6 m apart in 32 columns, with x from -95 to 91. They sit at y 8 to 12, clear
        // of the terrain's highest point at 6.
        float x = -95.0f + 6.0f * float(i % 32);
        float z = -95.0f + 6.0f * float(i / 32);
        box.transform().setPosition(Vec3(x, 8.0f + float(i % 5), z));
        // A different yaw for each neighbour, so few boxes line up with the axes: box 10 gets 370
        // % 360 = 10 degrees.
        box.transform().setLocalEulerAngles(Vec3(0.0f, float(i * 37 % 360), 0.0f));
        box.addComponent<BoxCollider>(Vec3(2.0f, 1.0f + float(i % 3), 2.0f));
    }
    for (int i = 0; i < 50; ++i) {
        GameObject& zone = scene.createObject("Zone");
        zone.transform().setPosition(
            Vec3(-90.0f + 36.0f * float(i % 6), 12.0f, -90.0f + 20.0f * float(i / 6)));
        zone.addComponent<BoxCollider>(Vec3(10.0f, 10.0f, 10.0f)).setIsTrigger(true);
    }
    for (int i = 0; i < 200; ++i) {
        GameObject& body = scene.createObject("Body");
        // Twenty columns by ten rows, dropped from y 16 to 22, above the tops of the static boxes.
        // The 1.5 m shift keeps bodies off the zones' centre lines.
        float x = -90.0f + 9.0f * float(i % 20) + 1.5f;
        float z = -90.0f + 18.0f * float(i / 20) + 1.5f;
        body.transform().setPosition(Vec3(x, 16.0f + float(i % 7), z));
        // Odd indices get spheres and even ones boxes, 100 of each, so both shapes meet the
        // terrain and the static boxes.
        if (i % 2)
            body.addComponent<SphereCollider>(0.5f);
        else
            body.addComponent<BoxCollider>(Vec3(1.0f));
        body.addComponent<Rigidbody>();
    }
}

void BM_PhysicsStep(benchmark::State& state) {
    Time::reset();
    Scene scene;
    buildLevel(scene);
    for (int i = 0; i < 100; ++i)
        scene.frame(0.02); // bodies fall, land and pass the zones
    for (auto _ : state)
        scene.frame(0.02);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// A tap on a lever in front of the camera, over a wide ground of 1 m cells: an unlimited ray
// that meets a small box a metre away (arg 0), or the ground 300 m on (arg 1).
void BM_ClosestRayOverTheGround(benchmark::State& state) {
    Time::reset();
    Scene scene;
    // 513 samples make 512 cells, which over 512 m gives the 1 m cell.
    constexpr int kSamples = 513;
    std::vector<float> heights;
    for (int row = 0; row < kSamples; ++row)
        for (int col = 0; col < kSamples; ++col)
            heights.push_back(hill(col, row) * 0.5f);
    GameObject& ground = scene.createObject("Ground");
    ground.transform().setPosition(Vec3(-256.0f, 0.0f, 0.0f));
    ground.addComponent<TerrainCollider>(kSamples, kSamples, heights, Vec2(512.0f));
    GameObject& lever = scene.createObject("Lever");
    lever.transform().setPosition(Vec3(0.0f, 30.0f, 1.0f));
    lever.addComponent<BoxCollider>(Vec3(0.2f));
    scene.frame(0.02);
    // The ray drops 0.1 m per metre forward. From y 30 it reaches the lever's near face at z 0.9
    // with y 29.91, inside the box's 29.9 to 30.1. From y 31 it is still at 30.91 there, passes
    // over the lever and meets the ground, whose heights are 0 to 3, somewhere between z 280 and
    // 310.
    const Vec3 origin(0.0f, state.range(0) ? 31.0f : 30.0f, 0.0f);
    const Vec3 direction(0.0f, -0.1f, 1.0f);
    for (auto _ : state) {
        auto hit = Physics::raycast(scene, origin, direction);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_ClosestRayOverTheGround)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/SceneManager.h"

using namespace engine;

namespace {

// Wanders randomly and jumps to wherever the pointer is pressed: a small stand-in for
// game code that must come out the same on every run.
struct Wanderer : Behaviour {
    Vec3 position{0};
    int presses = 0;
    void fixedUpdate() override { position += Random::insideUnitSphere() * 0.1f; }
    void update() override {
        if (Input::getMouseButtonDown()) {
            ++presses;
            position.x += Input::mousePosition().x;
        }
    }
};

struct Probe {
    Vec3 position{0};
    int presses = 0;
};

nlohmann::json runOnce(std::uint32_t seed, Probe& probe) {
    SceneManager::registerScene("Wander", [&probe](Scene& scene) {
        struct Reporter : Wanderer {
            Probe* out = nullptr;
            void lateUpdate() override {
                out->position = position;
                out->presses = presses;
            }
        };
        scene.createObject("w").addComponent<Reporter>().out = &probe;
    });
    RuntimeOptions options;
    options.frames = 120;
    options.seed = seed;
    options.input = InputTimeline::parse(R"({"events": [{"t": 0.5, "type": "down", "x": 7, "y": 1},
        {"t": 0.6, "type": "up", "x": 7, "y": 1}, {"t": 1.2, "type": "down", "x": 5, "y": 1}]})",
                                         "script.json");
    Runtime runtime(options, nullptr);
    EXPECT_EQ(runtime.run("Wander"), 0);
    nlohmann::json summary = runtime.summary();
    return summary;
}

TEST(RuntimeTest, SameSeedAndInputGiveTheSameRun) {
    Probe a, b, c;
    nlohmann::json first = runOnce(7, a);
    runOnce(7, b);
    runOnce(8, c);
    EXPECT_EQ(first["frames"], 120);
    EXPECT_DOUBLE_EQ(first["seconds"].get<double>(), 2.0);
    EXPECT_EQ(a.presses, 2);
    EXPECT_EQ(a.position, b.position) << "bit for bit";
    EXPECT_NE(a.position, c.position) << "the seed matters";
}

TEST(SceneManagerTest, AsyncLoadWaitsForActivationAndSwitchesBetweenFrames) {
    int built = 0;
    SceneManager::registerScene("A", [](Scene& s) { s.createObject("in A"); });
    SceneManager::registerScene("B", [&](Scene& s) {
        ++built;
        s.createObject("in B");
    });
    SceneManager::loadScene("A");
    auto load = SceneManager::loadSceneAsync("B");
    load->setAllowSceneActivation(false);
    SceneManager::advance();
    EXPECT_EQ(built, 1);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(SceneManager::advance());
    EXPECT_EQ(SceneManager::activeSceneName(), "A");
    load->setAllowSceneActivation(true);
    EXPECT_TRUE(SceneManager::advance());
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(SceneManager::activeSceneName(), "B");
    EXPECT_NE(SceneManager::activeScene()->find("in B"), nullptr);
    EXPECT_THROW(SceneManager::loadSceneAsync("nowhere"), std::invalid_argument);
    SceneManager::shutdown();
}

} // namespace

/*
 * Times two basic engine costs apart from any game logic: a scene frame over 1,000 behaviours
 * whose hooks are empty, and one event raise that reaches 100 listeners.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace {

// A behaviour with every frame hook present but nothing to do: the cost is the engine's own.
struct Idle : engine::Behaviour {
    void fixedUpdate() override {}
    void update() override {}
    void lateUpdate() override {}
};

void frameOfIdleBehaviours(benchmark::State& state) {
    engine::Time::reset();
    engine::Scene scene;
    for (int i = 0; i < 1000; ++i) scene.createObject("idle").addComponent<Idle>();
    // The first frame after the objects are created runs outside the loop, so its one-time work is
    // not timed.
    scene.frame(1.0 / 60.0);
    for (auto _ : state) scene.frame(1.0 / 60.0);
}
BENCHMARK(frameOfIdleBehaviours)->Unit(benchmark::kMicrosecond);

struct Listener {
    int sum = 0;
    void onValue(int v) { sum += v; }
};

void raiseEventWith100Subscribers(benchmark::State& state) {
    engine::Event<int> event;
    std::vector<Listener> listeners(100);
    // The event is given each element's address, so the vector must not grow from here on.
    for (auto& l : listeners) event.subscribe(&l, &Listener::onValue);
    for (auto _ : state) event.raise(1);
    benchmark::DoNotOptimize(listeners.front().sum);
}
BENCHMARK(raiseEventWith100Subscribers);

} // namespace

/*
 * Times one tick of the tween manager with 1,000 tweens running, first on plain floats through
 * getter and setter lambdas, then on scene transforms. The manager's state is shared by the whole
 * process, so each benchmark resets it before adding tweens and again after its loop; otherwise
 * one run's tweens would be ticked in the next. Ticks are called directly, without a scene frame.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr int kTweens = 1000;
constexpr double kFrame = 1.0 / 60.0;

// One frame's tick of 1,000 running float tweens (endless back-and-forth, so none ends).
void tickValueTweens(benchmark::State& state) {
    engine::TweenManager::reset();
    std::vector<float> values(kTweens, 0.0f);
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[std::size_t(i)];
        // Durations spread from 1 s to 1.999 s, so the tweens drift apart instead of all turning
        // back in the same tick.
        engine::tween::to([v] { return *v; }, [v](const float& x) { *v = x; }, 1.0f, 1.0f + 0.001f * float(i))
            .setEase(engine::Ease::InOutQuad)
            .setLoops(-1, engine::LoopType::Yoyo);
    }
    for (auto _ : state) {
        engine::TweenManager::tick(engine::UpdateType::Normal, kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
    // Must come before values is destroyed, as the lambdas hold pointers into it.
    engine::TweenManager::reset();
}
BENCHMARK(tickValueTweens)->Unit(benchmark::kMicrosecond);

// One frame's tick of 1,000 position tweens on scene objects, as the level's animators run them.
void tickTransformTweens(benchmark::State& state) {
    engine::Time::reset();
    engine::TweenManager::reset();
    engine::Scene scene;
    for (int i = 0; i < kTweens; ++i) {
        engine::GameObject& o = scene.createObject("mover");
        engine::tween::moveLocal(o.transform(), engine::Vec3(0.0f, 1.0f, float(i)), 1.0f)
            .setEase(engine::Ease::OutBack)
            .setLoops(-1, engine::LoopType::Yoyo);
    }
    for (auto _ : state)
        engine::TweenManager::tick(engine::UpdateType::Normal, kFrame, kFrame);
    state.SetItemsProcessed(state.iterations() * kTweens);
    engine::TweenManager::reset();
}
BENCHMARK(tickTransformTweens)->Unit(benchmark::kMicrosecond);

} // namespace

/*
 * Times the work on one 300-widget canvas stage by stage: layout, layout after a single change,
 * draw list building, overlay painting and pointer hit testing. Each benchmark builds its own
 * screen before the timed loop, so construction is not measured and no widget state passes between
 * them. Painting goes to a painter that only counts, which leaves the GPU out of the result.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/IconLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

// A canvas with 300 widgets: 100 panels, each holding an icon image, a label and a button
// (the button's own image counts with it).
struct Screen300 {
    Scene scene;
    Canvas* canvas = nullptr;

    Screen300() {
        Time::reset();
        scene.start();
        GameObject& root = scene.createObject("Canvas");
        canvas = &root.addComponent<Canvas>();
        root.addComponent<CanvasScaler>();
        for (int i = 0; i < 100; ++i) {
            GameObject& panel = scene.createObject("panel" + std::to_string(i), &root);
            auto& prt = RectTransform::of(panel);
            prt.setSizeDelta(Vec2(500.0f, 180.0f));
            // Two columns at x -260 and 260, and 50 rows 36 apart from y -900 to 864. Panels are
            // 180 tall, so neighbours in a column overlap.
            prt.setAnchoredPosition(Vec2(float(i % 2) * 520.0f - 260.0f, float(i / 2) * 36.0f - 900.0f));

            GameObject& icon = scene.createObject("icon", &panel);
            auto& irt = RectTransform::of(icon);
            irt.setAnchorsAndPivot(Vec2(0.0f, 0.5f));
            irt.setSizeDelta(Vec2(120.0f));
            UiImage& img = icon.addComponent<UiImage>();
            img.setIcon(kAllIcons[std::size_t(i) % kAllIcons.size()], 64);
            // Every third icon is partly filled, 34 of the 100, so both image types take part in
            // the draw list.
            if (i % 3 == 0) {
                img.setType(UiImage::Type::Filled);
                img.setFillAmount(0.37f);
            }

            GameObject& label = scene.createObject("label", &panel);
            // The insets of 130 and 150 leave room for the 120 wide icon and the 140 wide button,
            // so the label gets 220 of the panel's 500.
            RectTransform::of(label).stretch(Vec2(130.0f, 0.0f), Vec2(150.0f, 0.0f));
            Text& text = label.addComponent<Text>();
            text.setFontSize(40.0f);
            text.setAlignment(TextAnchor::MiddleLeft);
            // Both texts carry markup, so each label goes through tag handling. One in four has a
            // text of its own; the other 75 share the same string.
            text.setText(i % 4 == 0 ? "<b>LEVEL " + std::to_string(i) + "</b>"
                                    : "Coins <color=#FFCC00>+90</color>");

            GameObject& button = scene.createObject("button", &panel);
            auto& brt = RectTransform::of(button);
            brt.setAnchorsAndPivot(Vec2(1.0f, 0.5f));
            brt.setSizeDelta(Vec2(140.0f, 100.0f));
            button.addComponent<UiImage>();
            button.addComponent<Button>();
        }
    }
};

// Nothing is edited between passes, so after the first one this is the cost of laying out an
// unchanged canvas.
void BM_Layout300Widgets(benchmark::State& state) {
    Screen300 s;
    for (auto _ : state) {
        s.canvas->updateLayout();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Layout300Widgets);

// One panel of the 300 widgets resized between layouts, as a counter or a flying coin is each frame.
void BM_LayoutAfterOneEdit300Widgets(benchmark::State& state) {
    Screen300 s;
    s.canvas->updateLayout();
    // Child 50 is the panel made with i = 50, in the left column at y 25 * 36 - 900 = 0.
    RectTransform& panel = RectTransform::of(s.canvas->transform().child(50).gameObject());
    bool wide = false;
    for (auto _ : state) {
        // Flipping the width between 520 and 500 makes every pass a real change; setting the same
        // size again might leave nothing to lay out.
        wide = !wide;
        panel.setSizeDelta(Vec2(wide ? 520.0f : 500.0f, 180.0f));
        s.canvas->updateLayout();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LayoutAfterOneEdit300Widgets);

void BM_LayoutAndDrawList300Widgets(benchmark::State& state) {
    Screen300 s;
    // Kept outside the loop, so one list serves all passes and can still be read for the counters
    // afterwards.
    UiDrawList list;
    for (auto _ : state) {
        s.canvas->updateLayout();
        s.canvas->buildDrawList(list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["triangles"] = double(list.triangleCount());
    state.counters["batches"] = double(list.batches.size());
}
BENCHMARK(BM_LayoutAndDrawList300Widgets);

// Counts what the renderer would be asked to draw.
struct CountingPainter : OverlayPainter {
    std::size_t calls = 0, triangles = 0;
    void drawTriangles(OverlaySpace, const Texture*, std::span<const DynamicVertex>,
                       std::span<const std::uint32_t> indices) override {
        ++calls;
        // Three indices make one triangle.
        triangles += indices.size() / 3;
    }
};

void BM_PaintOverlay300Widgets(benchmark::State& state) {
    Screen300 s;
    // Called for its effect alone, ahead of the next line, which needs the renderer service to
    // exist when it dereferences it.
    UiSystem::of(s.scene);
    UiRenderer& renderer = *s.scene.service<UiRenderer>();
    CountingPainter painter;
    for (auto _ : state)
        renderer.paintOverlay(painter);
    // The painter adds up calls over the whole run, so dividing by the iterations gives the draw
    // calls of one paint.
    state.counters["drawCalls"] = double(painter.calls) / double(state.iterations());
}
BENCHMARK(BM_PaintOverlay300Widgets);

void BM_PointerRaycast300Widgets(benchmark::State& state) {
    Screen300 s;
    EventSystem& events = EventSystem::of(s.scene);
    for (auto _ : state)
        benchmark::DoNotOptimize(events.raycast(Vec2(400.0f, 500.0f)));
}
BENCHMARK(BM_PointerRaycast300Widgets);

} // namespace

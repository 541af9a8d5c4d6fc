/*
 * Gives UI tests a running scene with a fixed window and canvas, plus helpers to place objects,
 * send taps and log pointer events. Tests build rectangles under the canvas, attach recorders,
 * feed window positions made by at() into the input, and read the journal with take(). All
 * recorders of a test share that one journal, so it shows the order of events across objects.
 * Time, input and screen size are global state, which is why each test sets them up again.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiImage.h"

namespace uitest {

using Journal = std::vector<std::string>;

// Writes every pointer event it hears to a journal as "name.event".
class PointerRecorder : public engine::Behaviour,
                        public engine::PointerDownHandler,
                        public engine::PointerUpHandler,
                        public engine::PointerClickHandler,
                        public engine::BeginDragHandler,
                        public engine::DragHandler,
                        public engine::EndDragHandler {
  public:
    // Keeps a pointer to the journal without owning it, so the journal must live at least as long
    // as the recorder.
    PointerRecorder(Journal& journal, std::string label) : m_journal(&journal), m_label(std::move(label)) {}
    void onPointerDown(const engine::PointerEventData&) override { note("down"); }
    void onPointerUp(const engine::PointerEventData&) override { note("up"); }
    void onPointerClick(const engine::PointerEventData&) override { note("click"); }
    void onBeginDrag(const engine::PointerEventData&) override { note("beginDrag"); }
    void onDrag(const engine::PointerEventData&) override { note("drag"); }
    void onEndDrag(const engine::PointerEventData&) override { note("endDrag"); }

  private:
    // A recorder labelled "ok" writes "ok.down" for a press.
    void note(const char* what) { m_journal->push_back(m_label + "." + what); }
    Journal* m_journal;
    std::string m_label;
};

// A started scene with a 540x960 window and one overlay canvas scaled to 1080x1920 units:
// one canvas unit is half a window pixel.
class UiTest : public ::testing::Test {
  protected:
    // The window size is set before the canvas is made, because makeCanvas lays the canvas out at
    // once and the scale follows from that size.
    void SetUp() override {
        engine::Time::reset();
        engine::Input::reset();
        engine::Screen::setSize(540, 960);
        scene.start();
        events = &engine::EventSystem::of(scene);
        canvas = &makeCanvas("Canvas", 0);
    }
    // Undoes any resize a test has made, since the screen size outlives the fixture.
    void TearDown() override { engine::Screen::setSize(540, 960); }

    engine::Canvas& makeCanvas(const std::string& name, int sortingOrder) {
        engine::GameObject& go = scene.createObject(name);
        engine::Canvas& c = go.addComponent<engine::Canvas>();
        // The scaler is added before updateLayout, so the very first layout already uses its
        // scale.
        go.addComponent<engine::CanvasScaler>();
        c.setSortingOrder(sortingOrder);
        c.updateLayout();
        return c;
    }

    // A centred rectangle at a canvas-unit offset from its parent's centre.
    engine::GameObject& rect(engine::GameObject& parent, const std::string& name, engine::Vec2 position,
                             engine::Vec2 size) {
        engine::GameObject& go = scene.createObject(name, &parent);
        auto& rt = engine::RectTransform::of(go);
        rt.setSizeDelta(size);
        rt.setAnchoredPosition(position);
        return go;
    }
    engine::UiImage& image(engine::GameObject& parent, const std::string& name, engine::Vec2 position,
                           engine::Vec2 size) {
        return rect(parent, name, position, size).addComponent<engine::UiImage>();
    }
    PointerRecorder& record(engine::GameObject& go, const std::string& label) {
        return go.addComponent<PointerRecorder>(journal, label);
    }
    // Leaves the journal empty, so the next call returns only events noted since this one.
    Journal take() { return std::exchange(journal, {}); }

    // Window pixel of a canvas-unit point measured from the canvas centre.
    static engine::Vec2 at(engine::Vec2 canvasOffset) {
        // The centre of the 540x960 window is (270, 480), and y is subtracted because canvas units
        // grow upwards and window pixels downwards. For example (300, 300) becomes (420, 330). The
        // constants hold only for this window size.
        return engine::Vec2(270.0f + canvasOffset.x * 0.5f, 480.0f - canvasOffset.y * 0.5f);
    }
    // Press and release are both sent with no scene frame between them.
    static void tap(engine::Vec2 window) {
        engine::Input::pointerDown(window);
        engine::Input::pointerUp(window);
    }

    Journal journal; // outlives the scene
    // Members are destroyed in reverse order, so the scene and its recorders go before the journal
    // they point to. Swapping the two declarations would break that.
    engine::Scene scene;
    // Null until SetUp fills it in; the fixture does not own it.
    engine::EventSystem* events = nullptr;
    engine::Canvas* canvas = nullptr;
};

} // namespace uitest

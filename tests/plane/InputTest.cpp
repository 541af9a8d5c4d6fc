#include <gtest/gtest.h>

#include <vector>

#include "core/GameManager.h"
#include "core/config/GameConfig.h"
#include "core/eExecutionOrder.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/runtime/SceneManager.h"
#include "plane/InputManager.h"

namespace {

using engine::Vec2;
using QuarrixSDKSlim::InputManager;

// Reads the input manager at the default priority, as the plane and the lever do.
class DragProbe : public engine::Behaviour {
  public:
    std::vector<Vec2> m_Deltas;

  protected:
    void fixedUpdate() override { m_Deltas.push_back(InputManager::Instance().DeltaDrag()); }
};

// A 540x960 window without a reported density: drags are measured at 320 pixels per inch.
class InputTest : public ::testing::Test {
  protected:
    static constexpr float k_DPI = 320.0f;

    void SetUp() override {
        engine::Time::reset();
        engine::Input::reset();
        engine::Screen::setSize(540, 960);
        engine::ExecutionOrder::set<InputManager>(QuarrixSDKSlim::eExecutionOrder::InputManager);
        m_DownTokens = InputManager::OnDragDelta.subscribe([this](Vec2 d) { m_DeltaEvents.push_back(d); });
        m_DragTokens = InputManager::OnDrag.subscribe([this](Vec2 d) { m_DragEvents.push_back(d); });
        m_PressToken = InputManager::OnInputDown.subscribe([this](Vec2 p) { m_Presses.push_back(p); });
        m_UpToken = InputManager::OnInputUp.subscribe([this] { ++m_Releases; });
        engine::SceneManager::registerScene("InputTest", [this](engine::Scene& s) {
            // The probe is made first, so only the priority puts the input manager ahead of it.
            m_Probe = &s.createObject("Probe").addComponent<DragProbe>();
            s.createObject("InputManager").addComponent<InputManager>();
        });
        engine::SceneManager::loadScene("InputTest");
        step();
        m_Probe->m_Deltas.clear();
    }
    void TearDown() override {
        InputManager::OnDragDelta.unsubscribe(m_DownTokens);
        InputManager::OnDrag.unsubscribe(m_DragTokens);
        InputManager::OnInputDown.unsubscribe(m_PressToken);
        InputManager::OnInputUp.unsubscribe(m_UpToken);
        engine::SceneManager::shutdown();
        engine::Input::reset();
        engine::ExecutionOrder::clear();
    }

    engine::Scene& scene() { return *engine::SceneManager::activeScene(); }
    InputManager& input() { return InputManager::Instance(); }
    void step(int i_Steps = 1) { scene().frame(engine::Time::kFixedDeltaTime * i_Steps); }
    // The HUD's input area: the pointer lands, then the input manager hears of it.
    void press(Vec2 i_Window) {
        engine::Input::pointerDown(i_Window);
        input().InputDown();
    }
    void release() {
        engine::Input::pointerUp(engine::Input::mousePosition());
        input().InputUp();
    }

    glidepath::GameConfig m_Config;
    DragProbe* m_Probe = nullptr;
    std::vector<Vec2> m_DeltaEvents, m_DragEvents, m_Presses;
    int m_Releases = 0;
    engine::Event<Vec2>::Token m_DownTokens = 0, m_DragTokens = 0, m_PressToken = 0;
    engine::Event<>::Token m_UpToken = 0;
};

void expectVec(Vec2 i_Actual, Vec2 i_Expected) {
    EXPECT_NEAR(i_Actual.x, i_Expected.x, 1e-6f);
    EXPECT_NEAR(i_Actual.y, i_Expected.y, 1e-6f);
}

TEST_F(InputTest, EachStepMeasuresItsOwnMovementInInchesWithUpPositive) {
    press({100.0f, 500.0f});
    ASSERT_EQ(m_Presses.size(), 1u);
    // The press is reported unscaled, with y measured up from the bottom of the window.
    expectVec(m_Presses[0], {100.0f, 460.0f});
    EXPECT_TRUE(input().IsInputDown());

    engine::Input::pointerMove({132.0f, 340.0f}); // 32 px right, 160 px up
    step();
    expectVec(input().DeltaDrag(), {32.0f / k_DPI, 160.0f / k_DPI});
    engine::Input::pointerMove({132.0f, 308.0f}); // 32 px further up
    step();
    expectVec(input().DeltaDrag(), {0.0f, 32.0f / k_DPI});
    expectVec(input().Drag(), {32.0f / k_DPI, 192.0f / k_DPI});

    // A still pointer: no movement this step, though the drag since the press stays.
    step();
    expectVec(input().DeltaDrag(), {0.0f, 0.0f});
    expectVec(input().Drag(), {32.0f / k_DPI, 192.0f / k_DPI});
    EXPECT_EQ(m_DeltaEvents.size(), 2u);
    ASSERT_EQ(m_DragEvents.size(), 3u);
    // The notifications carry the unscaled pixels.
    expectVec(m_DeltaEvents[0], {32.0f, 160.0f});
    expectVec(m_DragEvents[2], {32.0f, 192.0f});
}

TEST_F(InputTest, DragSensitivityScalesEachAxis) {
    struct Case {
        Vec2 sensitivity;
        Vec2 expected; // for 64 px right and 32 px up
    };
    for (const Case& c : {Case{{1.0f, 1.0f}, {0.2f, 0.1f}}, Case{{2.0f, 0.5f}, {0.4f, 0.05f}},
                          Case{{0.0f, 3.0f}, {0.0f, 0.3f}}}) {
        m_Config.Input.DragSensitivity = c.sensitivity;
        press({200.0f, 600.0f});
        engine::Input::pointerMove({264.0f, 568.0f});
        step();
        expectVec(input().DeltaDrag(), c.expected);
        expectVec(input().Drag(), c.expected);
        release();
    }
}

TEST_F(InputTest, AFrameOfSeveralStepsGivesItsMovementToTheFirstStepOnly) {
    press({270.0f, 800.0f});
    engine::Input::pointerMove({270.0f, 704.0f});
    step(3);
    ASSERT_EQ(m_Probe->m_Deltas.size(), 3u);
    expectVec(m_Probe->m_Deltas[0], {0.0f, 96.0f / k_DPI});
    expectVec(m_Probe->m_Deltas[1], {0.0f, 0.0f});
    expectVec(m_Probe->m_Deltas[2], {0.0f, 0.0f});
    EXPECT_EQ(m_DeltaEvents.size(), 1u);
}

TEST_F(InputTest, WithoutAPressNothingIsMeasuredAndAReleaseClearsTheDrag) {
    engine::Input::pointerMove({10.0f, 10.0f});
    step();
    expectVec(input().DeltaDrag(), {0.0f, 0.0f});
    EXPECT_TRUE(m_DragEvents.empty());

    press({100.0f, 100.0f});
    engine::Input::pointerMove({100.0f, 36.0f});
    step();
    release();
    EXPECT_FALSE(input().IsInputDown());
    EXPECT_EQ(m_Releases, 1);
    expectVec(input().DeltaDrag(), {0.0f, 0.0f});
    expectVec(input().Drag(), {0.0f, 0.0f});
    // After the release the pointer moves freely without being measured.
    engine::Input::pointerMove({300.0f, 300.0f});
    step();
    expectVec(input().DeltaDrag(), {0.0f, 0.0f});
    EXPECT_EQ(m_DeltaEvents.size(), 1u);
}

TEST_F(InputTest, TheJoystickBaseFollowsTheFingerUnlessStatic) {
    m_Config.Input.IsUseJoystick = true;
    m_Config.Input.Joystick.Radius = 120.0f;
    for (bool isStatic : {false, true}) {
        m_Config.Input.Joystick.IsStatic = isStatic;
        press({100.0f, 500.0f});
        release(); // the joystick settles under the pointer: base (100, 460), no deflection
        expectVec(input().JoystickPosition(), {100.0f, 460.0f});
        expectVec(input().JoystickDirection(), {0.0f, 0.0f});
        expectVec(input().JoystickHandlePosition(), {0.0f, 0.0f});

        // Not flying, so the press leaves the base where it is; 60 px right is half a radius.
        press({100.0f, 500.0f});
        engine::Input::pointerMove({160.0f, 500.0f});
        step();
        expectVec(input().JoystickDirection(), {0.5f, 0.0f});
        expectVec(input().JoystickHandlePosition(), {60.0f, 0.0f});

        // 240 px right is two radii: the knob stops at the rim, and a loose base is dragged along.
        engine::Input::pointerMove({340.0f, 500.0f});
        step();
        expectVec(input().JoystickDirection(), {1.0f, 0.0f});
        expectVec(input().JoystickHandlePosition(), {120.0f, 0.0f});
        expectVec(input().JoystickPosition(), isStatic ? Vec2{100.0f, 460.0f} : Vec2{220.0f, 460.0f});
        release();
    }
}

TEST_F(InputTest, ALevelStartCentresTheJoystickAtTheOrigin) {
    m_Config.Input.IsUseJoystick = true;
    press({100.0f, 500.0f});
    engine::Input::pointerMove({160.0f, 500.0f});
    step();
    glidepath::GameManager::OnLevelStarted.raise();
    expectVec(input().JoystickDirection(), {0.0f, 0.0f});
    expectVec(input().JoystickPosition(), {0.0f, 0.0f});
    expectVec(input().JoystickHandlePosition(), {0.0f, 0.0f});
}

} // namespace

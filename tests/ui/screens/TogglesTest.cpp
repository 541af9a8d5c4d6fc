/*
 * Drives the image switch and the two labelled switches built on it in a bare scene. A test builds
 * the child objects a switch needs, calls SetRefs on the labelled ones, starts the scene, and then
 * acts through Set, Toggle or the button's onClick. Handlers append to m_Calls, so the order and
 * number of notifications can be compared as one list. The sliding switch also needs frames to
 * pass, which step supplies.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ui/buttons/ExtendedButton.h"
#include "ui/screens/ImageToggle.h"
#include "ui/screens/ToggleButton.h"
#include "ui/screens/ToggleButton2.h"

namespace {

using QuarrixSDKSlim::ImageToggle;
using QuarrixSDKSlim::ToggleButton;
using QuarrixSDKSlim::ToggleButton2;

constexpr double k_Frame = 1.0 / 60.0;

class TogglesTest : public ::testing::Test {
  protected:
    // Time and the tween manager are reached through static calls, so what one test leaves there
    // would carry over into the next.
    void SetUp() override {
        engine::Time::reset();
        engine::TweenManager::reset();
        m_Scene.serviceOrAdd<engine::TweenService>();
    }
    // Runs while m_Scene still exists, because a fixture's members are destroyed only after
    // TearDown. The tween manager is thus reset before the objects that tweens move are gone.
    void TearDown() override { engine::TweenManager::reset(); }

    void step(double i_Seconds) {
        // The small tolerance absorbs rounding in the summed frame times: step(0.1) runs six
        // frames, not a seventh when six sixtieths add up to just under 0.1. A part of a frame
        // counts as a whole one.
        for (double t = 0; t < i_Seconds - 1e-9; t += k_Frame)
            m_Scene.frame(k_Frame);
    }
    // An image switch with "On" and "Off" images under `i_Parent`.
    ImageToggle& imageToggle(engine::GameObject& i_Parent, const char* i_Name) {
        engine::GameObject& object = m_Scene.createObject(i_Name, &i_Parent);
        ImageToggle& toggle = object.addComponent<ImageToggle>();
        toggle.OnImage = &m_Scene.createObject("On", &object).addComponent<engine::UiImage>();
        toggle.OffImage = &m_Scene.createObject("Off", &object).addComponent<engine::UiImage>();
        return toggle;
    }
    engine::Text& title(engine::GameObject& i_Parent) {
        return m_Scene.createObject("Title", &i_Parent).addComponent<engine::Text>();
    }

    engine::Scene m_Scene;
    std::vector<std::string> m_Calls;
};

TEST_F(TogglesTest, AnImageSwitchShowsExactlyOneOfItsImages) {
    ImageToggle& toggle = imageToggle(m_Scene.createObject("Root"), "Switch");
    m_Scene.start();
    toggle.Set(true);
    EXPECT_TRUE(toggle.OnImage->gameObject().activeSelf());
    EXPECT_FALSE(toggle.OffImage->gameObject().activeSelf());
    // Starts from the on state left by Set, so the swap is checked in both directions.
    toggle.Toggle();
    EXPECT_FALSE(toggle.m_State);
    EXPECT_FALSE(toggle.OnImage->gameObject().activeSelf());
    EXPECT_TRUE(toggle.OffImage->gameObject().activeSelf());
}

TEST_F(TogglesTest, ALabelledSwitchReportsASetToThePreviousHandlerAndReRunsItsHandlerWhenShown) {
    engine::GameObject& row = m_Scene.createObject("Row");
    m_Scene.createObject("Button", &row).addComponent<engine::UiImage>();
    row.findDeep("Button")->addComponent<QuarrixSDKSlim::ExtendedButton>();
    title(row);
    imageToggle(row, "Switch");
    ToggleButton2& toggle = row.addComponent<ToggleButton2>();
    // The button, title and image children are created before this call, since the references
    // asserted below point at them.
    toggle.SetRefs();
    m_Scene.start();
    ASSERT_TRUE(toggle.m_Button && toggle.m_Title && toggle.m_ToggleImage);

    toggle.OnToggle = [this](bool s) { m_Calls.push_back(std::string("old ") + (s ? "on" : "off")); };
    // Set takes effect while the earlier handler is still installed, so "old on" is recorded and
    // the new handler hears only of later changes.
    toggle.Set("MUSIC", true,
               [this](bool s) { m_Calls.push_back(std::string("new ") + (s ? "on" : "off")); });
    EXPECT_EQ(m_Calls, std::vector<std::string>{"old on"});
    EXPECT_EQ(toggle.m_Title->text(), "MUSIC");
    EXPECT_TRUE(toggle.m_ToggleImage->m_State);

    toggle.m_Button->onClick.raise(); // the button was set up when the switch was enabled
    EXPECT_FALSE(toggle.m_isOn);
    // Hiding and showing does not change the state; the second "new off" comes from the handler
    // being run again with the current value.
    row.setActive(false);
    row.setActive(true);
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"old on", "new off", "new off"}));
}

TEST_F(TogglesTest, ASecondTapDuringTheSlideStopsItAndSlidesTheKnobBack) {
    engine::GameObject& root = m_Scene.createObject("Toggle");
    m_Scene.createObject("Button", &root).addComponent<engine::Button>();
    title(root);
    // The two markers give the knob its ends of travel, -50 when off and 50 when on.
    m_Scene.createObject("offPosition", &root).transform().setLocalPosition(engine::Vec3(-50.0f, 0.0f, 0.0f));
    m_Scene.createObject("onPosition", &root).transform().setLocalPosition(engine::Vec3(50.0f, 0.0f, 0.0f));
    ImageToggle& knob = imageToggle(root, "Knob");
    ToggleButton& toggle = root.addComponent<ToggleButton>();
    toggle.SetRefs();
    m_Scene.start();
    auto x = [&] { return knob.transform().localPosition().x; };
    EXPECT_FLOAT_EQ(x(), -50.0f) << "placed at once when shown";

    // The switch is already off and has no earlier handler, so this call adds nothing to m_Calls;
    // the list later begins with "on".
    toggle.Set("SFX", false, [this](bool s) { m_Calls.push_back(s ? "on" : "off"); });
    toggle.m_Button->onClick.raise();
    EXPECT_TRUE(toggle.m_isOn);
    EXPECT_TRUE(knob.m_State);
    // Six frames must be shorter than the slide, or the knob would already rest at 50 and the
    // second tap would interrupt nothing.
    step(0.1);
    float midway = x();
    EXPECT_GT(midway, -50.0f);
    EXPECT_LT(midway, 50.0f);

    toggle.m_Button->onClick.raise();
    EXPECT_FALSE(toggle.m_isOn);
    // A single frame is enough to tell the direction: if the first slide were still running, x
    // would have grown past midway.
    step(k_Frame);
    EXPECT_LT(x(), midway) << "heading back at once";
    step(ToggleButton::k_SlideDuration + k_Frame);
    EXPECT_FLOAT_EQ(x(), -50.0f);
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"on", "off"}));

    // Hidden, the switch no longer listens to its button.
    root.setActive(false);
    toggle.m_Button->onClick.raise();
    EXPECT_EQ(m_Calls.size(), 2u);
}

} // namespace

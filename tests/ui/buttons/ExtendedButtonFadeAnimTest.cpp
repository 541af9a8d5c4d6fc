/*
 * Checks that a button set up with a delay and a fade starts invisible and inert, turns tappable
 * once the delay has run, and fades in after it. Each test makes a button, calls Setup and steps
 * the scene with frames(), then reads clicks and interactivity reports from the journal, which
 * take() empties. The delay and the fade are timed apart, so the tests look at both interactable()
 * and the opacity group's alpha.
 */
#include <gtest/gtest.h>

#include <string>

#include "ButtonFixture.h"
#include "ui/buttons/ExtendedButton_FadeAnim.h"

namespace {

using buttontest::Journal;
using QuarrixSDKSlim::eButtonInteractivityChangeReason;
using QuarrixSDKSlim::ExtendedButton_FadeAnim;
using QuarrixSDKSlim::TweenData;

// A no-thanks button: an opacity group on the button, set up with a 2 s delay and a 1 s fade.
class FadeAnimTest : public buttontest::ButtonTest {
  protected:
    ExtendedButton_FadeAnim& button() {
        engine::GameObject& go = buttonObject("NoThanks");
        group = &go.addComponent<engine::CanvasGroup>();
        ExtendedButton_FadeAnim& b = go.addComponent<ExtendedButton_FadeAnim>();
        b.m_CanvasGroup = group;
        return b;
    }
    void setup(ExtendedButton_FadeAnim& i_Button) {
        TweenData tween;
        tween.Delay = 2.0f;
        tween.Duration = 1.0f;
        // Five callbacks are left empty. The last one writes the new state and the number of its
        // reason, so turning on with reason 0 reads "on.0".
        i_Button.Setup(
            tween, [this] { journal.push_back("click"); }, {}, {}, {}, {}, {},
            [this](bool i_Value, eButtonInteractivityChangeReason i_Reason) {
                journal.push_back(std::string(i_Value ? "on." : "off.") +
                                  std::to_string(static_cast<int>(i_Reason)));
            });
    }

    engine::CanvasGroup* group = nullptr;
};

TEST_F(FadeAnimTest, InvisibleAndInertForItsDelayThenTappableAndFadedIn) {
    ExtendedButton_FadeAnim& b = button();
    setup(b);
    EXPECT_EQ(group->alpha(), 0.0f);
    EXPECT_FALSE(b.interactable());
    EXPECT_TRUE(take().empty()) << "turned off quietly";
    frames(1.9f);
    tap();
    EXPECT_TRUE(take().empty()) << "inert during the delay";
    EXPECT_LT(group->alpha(), 1e-4f) << "the fade waits for the delay too";
    frames(0.2f);
    EXPECT_TRUE(b.interactable());
    EXPECT_EQ(take(), (Journal{"on.0"}));
    tap();
    EXPECT_EQ(take(), (Journal{"click"}));
    EXPECT_LT(group->alpha(), 0.5f);
    frames(1.0f);
    EXPECT_NEAR(group->alpha(), 1.0f, 1e-4f) << "fully visible at 3 s";
}

// In 2.1 s of real time at half speed, game time moves 1.05 s: the 2 s delay is over on the real
// clock, while the fade still has 0.95 s of its own delay to wait.
TEST_F(FadeAnimTest, TheDelayRunsOnRealTimeAndTheFadeOnGameTime) {
    ExtendedButton_FadeAnim& b = button();
    engine::Time::setTimeScale(0.5f);
    setup(b);
    frames(2.1f);
    EXPECT_TRUE(b.interactable()) << "a slowed game does not hold the button back";
    EXPECT_LT(group->alpha(), 1e-4f) << "at half speed the fade's own delay has 1 s to go";
    engine::Time::setTimeScale(1.0f);
}

TEST_F(FadeAnimTest, ClosingDuringTheDelayFinishesTheFadeAndLeavesTheButtonReset) {
    ExtendedButton_FadeAnim& b = button();
    setup(b);
    frames(1.0f);
    b.ResetState();
    EXPECT_EQ(take(), (Journal{"on.0"})) << "the pending delay completed; the reset then reported nothing";
    EXPECT_NEAR(group->alpha(), 1.0f, 1e-4f);
    EXPECT_FALSE(b.interactable());
    EXPECT_FALSE(b.m_IsSetup());
    frames(3.0f);
    EXPECT_FALSE(b.interactable()) << "no delayed call is left to turn it back on";
    // Turned on by hand so the tap can reach the button; otherwise an empty journal would only
    // show that it was inert.
    b.SetInteractable(true);
    tap();
    EXPECT_EQ(take(), Journal{}) << "no handlers left";

    setup(b);
    EXPECT_EQ(group->alpha(), 0.0f) << "the next opening starts invisible again";
    frames(2.1f);
    tap();
    EXPECT_EQ(take(), (Journal{"on.0", "click"}));
}

TEST_F(FadeAnimTest, EachButtonHasItsOwnIds) {
    ExtendedButton_FadeAnim& a = button();
    ExtendedButton_FadeAnim& b = button();
    EXPECT_NE(a.FadeDelayID(), b.FadeDelayID());
    const std::string once = std::to_string(a.FadeDelayID());
    // The fade's ID is the delay's ID with its digits written twice: 12 would give 1212.
    EXPECT_EQ(std::to_string(a.FadeAnimID()), once + once);
}

} // namespace

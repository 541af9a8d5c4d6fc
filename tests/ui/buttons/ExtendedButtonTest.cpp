/*
 * Exercises the button's press feedback, its setup and reset cycle, and the way its look follows
 * its interactivity. Tests build buttons at the canvas centre, drive them with pointer input and
 * scene frames, and compare scale, recorded haptics, colours and the journal that the handlers
 * write to. Both take() and playedHaptics() empty what they return, so each check sees just what
 * happened since the previous one. Tests that loop over cases destroy each button before making
 * the next, because they all sit under the same pointer position.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ButtonFixture.h"
#include "engine/ui/Text.h"
#include "ui/buttons/ButtonMaterial.h"
#include "ui/buttons/ExtendedButton.h"
#include "ui/buttons/ExtendedButtonModuleBehaviour.h"

namespace {

using buttontest::Journal;
using engine::Vec3;
using QuarrixSDKSlim::ButtonMaterial;
using QuarrixSDKSlim::eButtonInteractivityChangeReason;
using QuarrixSDKSlim::eButtonScaleAnim;
using QuarrixSDKSlim::eButtonScaleSizeType;
using QuarrixSDKSlim::eButtonState;
using QuarrixSDKSlim::eExtendedButtonModuleType;
using QuarrixSDKSlim::ExtendedButton;
using QuarrixSDKSlim::ExtendedButtonModuleBehaviour;
using QuarrixSDKSlim::HapticTypes;
using Reason = eButtonInteractivityChangeReason;

class ExtendedButtonTest : public buttontest::ButtonTest {
  protected:
    // The haptic type is set explicitly so that a test can recognise this button's haptic among
    // the recorded ones.
    ExtendedButton& button(const std::string& i_Name = "Button") {
        ExtendedButton& b = buttonObject(i_Name).addComponent<ExtendedButton>();
        b.HapticType = HapticTypes::MediumImpact;
        return b;
    }
    // Installs a click handler and an interactivity handler that write to the journal.
    void setup(ExtendedButton& i_Button) {
        i_Button.Setup([this] { journal.push_back("click"); }, {}, {}, {}, {}, {},
                       [this](bool i_Value, Reason i_Reason) {
                           journal.push_back(std::string(i_Value ? "on" : "off") + "." +
                                             std::to_string(static_cast<int>(i_Reason)));
                       });
    }
    // Reads the x axis alone; tests that need the whole scale compare the Vec3 instead.
    static float scaleOf(const ExtendedButton& i_Button) { return i_Button.transform().localScale().x; }
};

// The press is followed by three 0.02 s frames, which leaves the punch part-way. The scale may
// swing to either side of 1, hence the absolute difference. After the release, another 0.3 s shows
// whether a surviving tween would move the scale again.
TEST_F(ExtendedButtonTest, APunchButtonPunchesOnPressAndSnapsBackOnRelease) {
    ExtendedButton& b = button();
    setup(b);
    press();
    // Reading the haptics also clears them, so the check after the release sees just what the
    // release added.
    EXPECT_EQ(playedHaptics(), std::vector<HapticTypes>{HapticTypes::MediumImpact});
    frames(0.06f);
    EXPECT_GT(std::abs(scaleOf(b) - 1.0f), 0.01f) << "the punch is running";
    release();
    EXPECT_EQ(b.transform().localScale(), Vec3(1.0f)) << "released: back to 1 at once";
    EXPECT_TRUE(playedHaptics().empty()) << "the release plays no haptic";
    frames(0.3f);
    EXPECT_EQ(b.transform().localScale(), Vec3(1.0f)) << "the punch was stopped, not left to run";
    EXPECT_EQ(take(), (Journal{"click"}));
}

// One row per source of the pressed scale: the configuration's size or the button's own
// CustomScale.
struct ScaleInOutCase {
    const char* name;
    eButtonScaleSizeType sizeType;
    float expectedPressedScale;
};

// CustomScale is 1.5 in both rows, so the first row also shows that it is ignored under the
// Default size type, where the scale reaches 1.2. Each direction gets 0.3 s to finish before the
// scale is compared.
TEST_F(ExtendedButtonTest, AScaleInOutButtonGrowsWhilePressedAndShrinksBack) {
    config.Menus.ExtendedButtonScaleAnimType = eButtonScaleAnim::ScaleInOut;
    for (const ScaleInOutCase& c : {ScaleInOutCase{"configured size", eButtonScaleSizeType::Default, 1.2f},
                                    ScaleInOutCase{"custom size", eButtonScaleSizeType::CustomScale, 1.5f}}) {
        SCOPED_TRACE(c.name);
        ExtendedButton& b = button(c.name);
        b.ScaleSizeType = c.sizeType;
        b.CustomScale = Vec3(1.5f);
        setup(b);
        press();
        frames(0.3f);
        EXPECT_NEAR(scaleOf(b), c.expectedPressedScale, 1e-3f);
        release();
        frames(0.3f);
        EXPECT_NEAR(scaleOf(b), 1.0f, 1e-3f);
        engine::destroy(b.gameObject());
        // A frame runs between destroying this button and making the next one at the same spot, so
        // that the old one cannot take the next press.
        scene.frame(0.02);
    }
}

struct FeedbackSwitchCase {
    const char* name;
    bool configScale, buttonScale, configHaptics, buttonHaptics;
};

// The first row has all four switches on and each later row turns one off. With the scale setting
// off, for example, the scale must stay at 1 while one haptic is still recorded, so the two kinds
// of feedback are shown to be independent.
TEST_F(ExtendedButtonTest, EachFeedbackNeedsBothTheSettingAndTheButtonsSwitch) {
    const std::vector<FeedbackSwitchCase> cases = {
        {"all on", true, true, true, true},
        {"scale setting off", false, true, true, true},
        {"button's scale off", true, false, true, true},
        {"haptics setting off", true, true, false, true},
        {"button's haptics off", true, true, true, false},
    };
    for (const FeedbackSwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings are written before the button is made, so a row does not depend on a live
        // button noticing a change.
        config.Menus.ExtendedButtonCanDoScaleAnim = c.configScale;
        config.Menus.ExtendedButtonCanDoHaptics = c.configHaptics;
        ExtendedButton& b = button(c.name);
        b.CanDoScaleAnim = c.buttonScale;
        b.CanDoHaptics = c.buttonHaptics;
        setup(b);
        press();
        frames(0.06f);
        EXPECT_EQ(std::abs(scaleOf(b) - 1.0f) > 0.01f, c.configScale && c.buttonScale);
        EXPECT_EQ(playedHaptics().size(), c.configHaptics && c.buttonHaptics ? 1u : 0u);
        release();
        engine::destroy(b.gameObject());
        scene.frame(0.02);
    }
}

TEST_F(ExtendedButtonTest, WithVibrationOffAButtonPressPlaysNoHaptic) {
    // Written straight to the preferences, which the fixture opens in memory for each test. The
    // click must still arrive: the setting silences the haptic, not the button.
    engine::PlayerPrefs::setInt("IsVibrationOn", 0);
    ExtendedButton& b = button();
    setup(b);
    tap();
    EXPECT_TRUE(playedHaptics().empty());
    EXPECT_EQ(take(), (Journal{"click"}));
}

// The listener is subscribed directly on onClick, without Setup, and the object is switched off
// and on before any Setup. This covers a button whose state and listener come from its authoring,
// which the enable and disable handling must not overwrite.
TEST_F(ExtendedButtonTest, AButtonAuthoredNonInteractableStaysSoUntilAScreenTurnsItOn) {
    engine::GameObject& go = buttonObject("Authored off");
    ExtendedButton& b = go.addComponent<ExtendedButton>();
    b.setInteractable(false);
    b.onClick.subscribe([this] { journal.push_back("click"); });
    scene.frame(0.02);
    go.setActive(false);
    go.setActive(true);
    scene.frame(0.02);
    EXPECT_FALSE(b.interactable()) << "creation, enabling and disabling leave the authored flag alone";
    press();
    frames(0.06f);
    release();
    EXPECT_EQ(b.transform().localScale(), Vec3(1.0f)) << "no feedback while not interactable";
    EXPECT_TRUE(playedHaptics().empty());
    EXPECT_TRUE(take().empty());

    // Setup turns the button on, which is a change and so is reported as "on.0". One tap then
    // gives two clicks, one from the authored listener and one from the handler Setup added.
    setup(b);
    EXPECT_TRUE(b.interactable());
    tap();
    EXPECT_EQ(take(), (Journal{"on.0", "click", "click"}))
        << "the authored listener stays; setup adds its own and reports the change";
}

TEST_F(ExtendedButtonTest, SetupOnceResetStripsTheHandlersAndReportsOnlyChanges) {
    ExtendedButton& b = button();
    // Turned off first so that the setup below has a change to report. Of the two setups just the
    // first one does, which leaves a single "on.0".
    b.SetInteractable(false);
    setup(b);
    setup(b); // a screen opening again before its reset
    EXPECT_EQ(take(), (Journal{"on.0"}));
    tap();
    EXPECT_EQ(take(), (Journal{"click"})) << "the second setup stacked nothing";
    b.SetInteractable(true);
    EXPECT_TRUE(take().empty()) << "already interactable: nothing to report";
    // The reason is passed on to the handler as its number, 2 here; a call without a reason
    // reports 0.
    b.SetInteractable(false, Reason::RV_Availability);
    b.SetInteractable(true);
    EXPECT_EQ(take(), (Journal{"off.2", "on.0"}));

    b.ResetState();
    EXPECT_FALSE(b.interactable());
    EXPECT_FALSE(b.m_IsSetup());
    EXPECT_EQ(b.m_CurrState, eButtonState::Normal) << "a reset does not grey the button";
    EXPECT_TRUE(take().empty()) << "the reset removed the interactivity handler before turning it off";
    // The reset left the button off, so it is turned on to let the tap through and show that the
    // handlers are gone.
    b.SetInteractable(true);
    tap();
    EXPECT_TRUE(take().empty()) << "no handlers left after the reset";

    // The button is already on from the step above, so this setup installs the handlers without
    // reporting a change, and the journal holds just the click.
    setup(b);
    tap();
    EXPECT_EQ(take(), (Journal{"click"})) << "set up again at the next opening";
}

// Switching the object back on does not set the button up again: after a reset on disable the
// screen has to call Setup once more, while with ResetOnDisable off the same tap still reaches the
// old handler.
TEST_F(ExtendedButtonTest, DisablingASetUpButtonResetsItUnlessTold) {
    for (bool resetOnDisable : {true, false}) {
        SCOPED_TRACE(resetOnDisable ? "ResetOnDisable" : "keeps its handlers");
        ExtendedButton& b = button();
        b.ResetOnDisable = resetOnDisable;
        setup(b);
        // Drops whatever the setup reported, so that the last check sees the tap alone.
        take();
        b.gameObject().setActive(false);
        b.gameObject().setActive(true);
        EXPECT_EQ(b.m_IsSetup(), !resetOnDisable);
        tap();
        EXPECT_EQ(take(), resetOnDisable ? Journal{} : Journal{"click"});
        engine::destroy(b.gameObject());
        scene.frame(0.02);
    }
}

TEST_F(ExtendedButtonTest, AButtonDisabledDuringItsPunchComesBackAtItsRecordedScale) {
    engine::GameObject& go = buttonObject("Big");
    go.transform().setLocalScale(Vec3(2.0f));
    ExtendedButton& b = go.addComponent<ExtendedButton>();
    b.ResetOnDisable = false;
    // Gives the button a frame to start at scale 2 before it is pressed. A starting scale other
    // than 1 tells a return to the recorded scale from a plain return to 1.
    scene.frame(0.02);
    setup(b);
    press();
    frames(0.06f);
    go.setActive(false);
    frames(0.06f);
    go.setActive(true);
    EXPECT_EQ(go.transform().localScale(), Vec3(2.0f));
    // Fifteen frames cover 0.3 s, and checking each one catches a leftover tween that moves the
    // scale and brings it back by the end.
    for (int frame = 0; frame < 15; ++frame) {
        scene.frame(0.02);
        ASSERT_EQ(go.transform().localScale(), Vec3(2.0f))
            << "the cut-short punch does not carry on, frame " << frame;
    }
}

// The main image is put in m_Images as well, to show that the tint skips it because it is
// m_OriginalImage, not because it is missing from the list.
TEST_F(ExtendedButtonTest, TheDisabledLookTintsImagesAndTextsButNotTheMainImage) {
    ExtendedButton& b = button();
    engine::UiImage& main = *b.gameObject().getComponent<engine::UiImage>();
    main.setColor(engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
    engine::UiImage& icon = scene.createObject("Icon", &b.gameObject()).addComponent<engine::UiImage>();
    icon.setColor(engine::Color(1.0f, 0.5f, 0.5f, 1.0f));
    engine::Text& label = scene.createObject("Label", &b.gameObject()).addComponent<engine::Text>();
    label.setColor(engine::Color(0.5f, 1.0f, 1.0f, 1.0f));
    b.m_OriginalImage = &main;
    b.m_Images = {&main, &icon};
    b.m_Texts = {&label};
    const engine::Color disabled = b.colors().disabled;

    b.SetInteractable(false);
    EXPECT_EQ(b.m_CurrState, eButtonState::Disabled);
    EXPECT_EQ(main.color(), engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(icon.color(), engine::Color(1.0f, 0.5f, 0.5f, 1.0f) * disabled);
    EXPECT_EQ(label.color(), engine::Color(0.5f, 1.0f, 1.0f, 1.0f) * disabled);
    // The tint has to start from the remembered colour, not the current one. With a disabled
    // factor of 0.5, a channel of 1.0 must stay at 0.5 and not drop to 0.25.
    b.SetAssetsState(eButtonState::Disabled); // greyed twice: still from the authored colour
    EXPECT_EQ(icon.color(), engine::Color(1.0f, 0.5f, 0.5f, 1.0f) * disabled);

    b.SetInteractable(true);
    EXPECT_EQ(icon.color(), engine::Color(1.0f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(label.color(), engine::Color(0.5f, 1.0f, 1.0f, 1.0f));
}

// The module's own colours differ from the button's, so the result shows which set was used.
// Multiply copies the button's and scales the authored colour by them, Set keeps its own and
// replaces the colour, and Swap changes the sprite alone.
TEST_F(ExtendedButtonTest, ModulesFollowTheButtonsState) {
    ExtendedButton& b = button();
    engine::Button::ColorBlock own;
    own.normal = engine::Color(0.0f, 1.0f, 0.0f, 1.0f);
    own.disabled = engine::Color(1.0f, 0.0f, 0.0f, 1.0f);
    const engine::Color authored(0.5f, 0.5f, 1.0f, 1.0f);

    struct Part {
        ExtendedButtonModuleBehaviour* module;
        engine::UiImage* image;
    };
    const auto part = [&](const char* i_Name, eExtendedButtonModuleType i_Type, bool i_CopyColours) {
        engine::GameObject& go = scene.createObject(i_Name, &b.gameObject());
        engine::UiImage& image = go.addComponent<engine::UiImage>();
        image.setColor(authored);
        auto& module = go.addComponent<ExtendedButtonModuleBehaviour>();
        module.m_Type = i_Type;
        module.m_CopyColorStatesFromParent = i_CopyColours;
        module.m_ColorStates = own;
        module.m_Image = &image;
        b.m_Modules.push_back(&module);
        // The button is already live when the module is added by hand, so the module is passed to
        // it explicitly, after its type, colours and image have been filled in.
        b.UpdateModuleData(module);
        return Part{&module, &image};
    };
    const Part multiply = part("Multiply", eExtendedButtonModuleType::ColorMultiply, true);
    const Part set = part("Set", eExtendedButtonModuleType::ColorSet, false);
    const Part swap = part("Swap", eExtendedButtonModuleType::SpriteSwap, true);
    const engine::Sprite authoredSprite; // plain white
    swap.image->setSprite(authoredSprite);
    swap.module->m_SpriteState.disabledSprite = engine::Sprite(engine::whiteUiTexture());

    b.SetInteractable(false);
    EXPECT_EQ(multiply.image->color(), authored * b.colors().disabled)
        << "the button's colour states, copied";
    EXPECT_EQ(set.image->color(), own.disabled) << "its own colour states";
    EXPECT_EQ(swap.image->sprite().texture, swap.module->m_SpriteState.disabledSprite.texture);
    EXPECT_EQ(swap.image->color(), authored) << "a sprite swap leaves the colour alone";
    b.SetInteractable(true);
    EXPECT_EQ(multiply.image->color(), authored);
    // A ColorSet module does not go back to the authored colour: it shows the normal colour of its
    // own states, green here.
    EXPECT_EQ(set.image->color(), own.normal);
    EXPECT_EQ(swap.image->sprite().texture, authoredSprite.texture);
    EXPECT_EQ(multiply.module->m_CurrState, eButtonState::Normal);
}

// Both buttons are given the same material object. Greying A must change neither B nor that shared
// object, so each button has to replace its MaterialOverride with a copy, which the pointer
// comparison near the end confirms.
TEST_F(ExtendedButtonTest, TheMaterialOverrideGreysThisButtonsMainImageAndTheModulesThatCopyIt) {
    const auto authored = std::make_shared<ButtonMaterial>();
    struct Made {
        ExtendedButton* button;
        engine::UiImage* copying;
        engine::UiImage* own;
    };
    // Authored while inactive, so the first-time setup sees the whole button.
    const auto make = [&](const char* i_Name) {
        engine::GameObject& go = buttonObject(i_Name);
        go.setActive(false);
        ExtendedButton& b = go.addComponent<ExtendedButton>();
        b.MaterialOverride = authored;
        b.m_OriginalImage = go.getComponent<engine::UiImage>();
        Made made{&b, nullptr, nullptr};
        for (bool copy : {true, false}) {
            engine::GameObject& part = scene.createObject(copy ? "Copying" : "Own", &go);
            engine::UiImage& image = part.addComponent<engine::UiImage>();
            auto& module = part.addComponent<ExtendedButtonModuleBehaviour>();
            module.m_Image = &image;
            module.m_CopyImageMaterialFromParent = copy;
            b.m_Modules.push_back(&module);
            (copy ? made.copying : made.own) = &image;
        }
        go.setActive(true);
        return made;
    };
    const Made a = make("A");
    // Never switched off: it is the control that would turn grey too if the two buttons still
    // shared one material.
    const Made other = make("B");

    a.button->SetInteractable(false);
    EXPECT_EQ(a.button->m_OriginalImage->desaturation(), 1.0f);
    EXPECT_EQ(a.copying->desaturation(), 1.0f);
    EXPECT_EQ(a.own->desaturation(), 0.0f) << "a module with its own material stays in colour";
    EXPECT_EQ(other.button->m_OriginalImage->desaturation(), 0.0f) << "each button greys its own copy";
    EXPECT_EQ(authored->GetFloat(ButtonMaterial::k_Desaturate), 0.0f);
    EXPECT_NE(a.button->MaterialOverride, authored);

    a.button->SetInteractable(true);
    EXPECT_EQ(a.button->m_OriginalImage->desaturation(), 0.0f);
    EXPECT_EQ(a.copying->desaturation(), 0.0f);
}

// Instantiating a button must point its m_Images at the copy's own children; if the references
// still led to the original's icon, disabling the copy would tint the wrong button.
TEST_F(ExtendedButtonTest, ACopiedButtonTintsItsOwnParts) {
    ExtendedButton& original = button("Original");
    engine::UiImage& icon =
        scene.createObject("Icon", &original.gameObject()).addComponent<engine::UiImage>();
    original.m_Images = {&icon};
    engine::GameObject& copy = scene.instantiate(original.gameObject(), &canvas->gameObject());
    ExtendedButton& copied = *copy.getComponent<ExtendedButton>();
    engine::UiImage* copiedIcon = copy.findChild("Icon")->getComponent<engine::UiImage>();
    // Fatal on failure, because the next line indexes the first element.
    ASSERT_EQ(copied.m_Images.size(), 1u);
    EXPECT_EQ(copied.m_Images[0].get(), copiedIcon);
    copied.SetInteractable(false);
    EXPECT_EQ(icon.color(), engine::Color(1.0f)) << "the original's part is untouched";
    // The icon was left white, so multiplying it by the disabled colour gives that colour itself.
    EXPECT_EQ(copiedIcon->color(), copied.colors().disabled);
}

} // namespace

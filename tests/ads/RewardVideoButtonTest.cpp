/*
 * Drives a rewarded-video button with simulated taps and waits, and checks how its interactable
 * flag, its look and its callbacks follow one another. SetUp builds the scene and brings the test
 * network to ready; a test then chooses what the network has loaded, calls SetupButton and acts
 * through Tap, Poll or CloseRewardVideo. The callbacks append to the journal, and Take hands it
 * over and empties it, so an expectation covers what happened since the previous Take.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsFixture.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "ui/buttons/ExtendedButton_RV.h"

namespace adstest {
namespace {

using Reason = eButtonInteractivityChangeReason;

// A rewarded-video button at the centre of a 540x960 window's overlay canvas, over the ads
// manager of AdsTest; the network has reported ready.
class RewardVideoButtonTest : public AdsTest {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        engine::Input::reset();
        // Tap aims at half of these sizes, 540 / 2 = 270 and 960 / 2 = 480, so a new window size
        // needs a new tap point.
        engine::Screen::setSize(540, 960);
        Start([this](engine::Scene& i_Scene) {
            engine::GameObject& canvasObject = i_Scene.createObject("Canvas");
            canvasObject.addComponent<engine::Canvas>();
            canvasObject.addComponent<engine::CanvasScaler>();
            engine::GameObject& go = i_Scene.createObject("Button_RV", &canvasObject);
            engine::RectTransform::of(go).setSizeDelta(engine::Vec2(300.0f, 200.0f));
            go.addComponent<engine::UiImage>();
            button = &go.addComponent<ExtendedButton_RV>();
        });
        engine::EventSystem::of(*scene);
        Run(3.1);
        network->FinishInit();
        // Discards the calls recorded during start-up, so that a test can expect Calls to be empty
        // or to hold just its own request.
        network->Take();
    }
    void TearDown() override {
        engine::Input::reset();
        AdsTest::TearDown();
    }
    void SetupButton() {
        button->Setup(
            [this](eRewardVideoCallResult r) { journal.push_back("result " + std::to_string(int(r))); },
            [this] { journal.push_back("success"); }, [this] { journal.push_back("fail"); },
            RewardVideoPlacementIDs::LevelCompleted_ClaimRV,
            [this](bool i_Value, Reason i_Reason) {
                // The number is the reason's enum value: the tests see 2 when availability turns
                // the button on and 0 when a tap turns it off.
                journal.push_back(std::string(i_Value ? "on " : "off ") + std::to_string(int(i_Reason)));
            });
    }
    // Press and release get a frame each, so the event system sees the pointer down before it sees
    // it up.
    void Tap() {
        engine::Input::pointerDown(engine::Vec2(270.0f, 480.0f));
        Frame();
        engine::Input::pointerUp(engine::Vec2(270.0f, 480.0f));
        Frame();
    }
    // Long enough for the availability poll to see a change.
    void Poll() { Run(2.1); }
    std::vector<std::string> Take() { return std::exchange(journal, {}); }

    ExtendedButton_RV* button = nullptr;
    std::vector<std::string> journal;
};

TEST_F(RewardVideoButtonTest, GreyedUntilAVideoLoadsTappableThenOffAfterASuccess) {
    SetupButton();
    EXPECT_FALSE(button->interactable());
    EXPECT_EQ(button->m_CurrState, eButtonState::Disabled);
    Tap();
    EXPECT_TRUE(network->Calls.empty()) << "a greyed button asks for nothing";

    network->RewardLoaded = true;
    Poll();
    EXPECT_TRUE(button->interactable()) << "availability alone turns it on";
    EXPECT_EQ(button->m_CurrState, eButtonState::Normal);
    // The single entry also shows that neither the setup without a video nor the tap on the greyed
    // button called back.
    EXPECT_EQ(Take(), std::vector<std::string>{"on 2"});

    Tap();
    EXPECT_EQ(network->Take(), std::vector<std::string>{"ShowRewardVideo"});
    EXPECT_FALSE(button->interactable());
    EXPECT_EQ(Take(), (std::vector<std::string>{"result 0", "off 0"}));

    CloseRewardVideo(true);
    EXPECT_EQ(Take(), std::vector<std::string>{"success"});
    EXPECT_FALSE(button->IsFollowingAvailability());
    // Availability goes away and returns with a poll after each step, which gives a real change
    // that would turn on a button still following it.
    network->RewardLoaded = false;
    Poll();
    network->RewardLoaded = true;
    Poll();
    EXPECT_FALSE(button->interactable()) << "a paid button stays off";
}

TEST_F(RewardVideoButtonTest, AVideoClosedWithoutRewardGivesTheButtonBackToAvailability) {
    network->RewardLoaded = true;
    Poll();
    SetupButton();
    EXPECT_TRUE(button->interactable());
    Tap();
    // Drops the tap's own entries, so the next expectation sees the close alone.
    Take();
    CloseRewardVideo(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"fail", "on 2"}));
    EXPECT_TRUE(button->IsFollowingAvailability());
    network->RewardLoaded = false;
    Poll();
    EXPECT_FALSE(button->interactable());
}

TEST_F(RewardVideoButtonTest, ARefusedRequestLeavesTheButtonOffUntilTheScreenTurnsItOn) {
    network->RewardLoaded = true;
    Poll();
    SetupButton();
    // Switched off after the setup, while the button is still on, so the tap gets through and the
    // request is refused before the network is called.
    remote.IsRewardVideosEnabled.Value(false);
    Tap();
    EXPECT_EQ(Take(), (std::vector<std::string>{"result 3", "off 0"}));
    EXPECT_TRUE(network->Calls.empty());
    remote.IsRewardVideosEnabled.Value(true);
    Poll();
    EXPECT_FALSE(button->interactable()) << "availability did not change, so nothing turns it on";
    button->SetInteractable(true);
    EXPECT_TRUE(button->interactable());
}

TEST_F(RewardVideoButtonTest, WithDisableVisualOnClickOffATappedButtonKeepsItsNormalLook) {
    network->RewardLoaded = true;
    Poll();
    button->DisableVisualOnClick = false;
    SetupButton();
    Tap();
    EXPECT_FALSE(button->interactable());
    EXPECT_EQ(button->m_CurrState, eButtonState::Normal);
}

TEST_F(RewardVideoButtonTest, ResetStopsFollowingAvailability) {
    SetupButton();
    // The reset comes before the video loads, so a button still following availability would be
    // turned on by the poll.
    button->ResetState();
    network->RewardLoaded = true;
    Poll();
    EXPECT_FALSE(button->interactable());
    SetupButton();
    EXPECT_TRUE(button->interactable()) << "set up again, it reads the current availability";
}

} // namespace
} // namespace adstest

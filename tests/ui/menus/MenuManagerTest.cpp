/*
 * Exercises the menu manager on a small hand-built scene: how screens are registered, how they
 * fade in and out, and what the list of opened screens holds at each moment. A request changes the
 * screen at once, but the list normally changes only when the fade's tween finishes, so the tests
 * step frames between a request and its checks. Game resets are raised directly on the static
 * GameManager::OnGameReset event, with no GameManager object in the scene. The fixture's screen
 * and button pointers do not own anything; the objects belong to m_Scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "ui/buttons/ExtendedButton.h"
#include "ui/menus/MenuManager.h"

namespace glidepath {

// Two screens, registered under their class names.
class Screen_Alpha : public QuarrixSDKSlim::MenuManagerV1::MenuScreenBase {};
class Screen_Beta : public QuarrixSDKSlim::MenuManagerV1::MenuScreenBase {};
// Not under the screens root, so never registered.
class Screen_Gamma : public QuarrixSDKSlim::MenuManagerV1::MenuScreenBase {};

} // namespace glidepath

namespace {

using glidepath::MenuManager;
using glidepath::Screen_Alpha;
using glidepath::Screen_Beta;
using QuarrixSDKSlim::ExtendedButton;
using QuarrixSDKSlim::MenuManagerV1::MenuScreenBase;
using QuarrixSDKSlim::MenuManagerV1::MenuScreensRefs;
using Names = std::vector<std::string>;

constexpr double k_Frame = 1.0 / 60.0;
// The coded fade lengths: in 0.25 s, out 0.15 s.
constexpr double k_FadeIn = 0.25;
// These copy the lengths coded in the screens. If those change, the half-fade and full-fade waits
// below no longer land where the checks expect.
constexpr double k_FadeOut = 0.15;

// A menu manager and a screens root holding Screen_Alpha (with an extended button, a plain
// button and a plain button authored off) and Screen_Beta, both hidden as authored.
class MenuManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::reset();
        engine::TweenManager::reset();
        m_Scene.serviceOrAdd<engine::TweenService>();
        m_Manager = &m_Scene.createObject("MenuManager").addComponent<MenuManager>();
        engine::GameObject& root = m_Scene.createObject("MenuScreens");
        m_Alpha = &addScreen<Screen_Alpha>(root, "Screen_Alpha");
        m_Beta = &addScreen<Screen_Beta>(root, "Screen_Beta");
        // The buttons go under the screen's canvas group and must exist before SetRefs runs on the
        // screen further down.
        engine::GameObject& group = *m_Alpha->gameObject().findDeep("Canvas Group");
        m_Extended = &buttonObject(group, "Extended").addComponent<ExtendedButton>();
        m_Plain = &buttonObject(group, "Plain").addComponent<engine::Button>();
        m_PlainOff = &buttonObject(group, "PlainOff").addComponent<engine::Button>();
        // Turned off before SetRefs, so that off is the state this button is authored with; the
        // test on closing and reopening relies on it.
        m_PlainOff->setInteractable(false);
        m_Alpha->SetRefs();
        m_Beta->SetRefs();
        // Added once both screens are in place under the root, since registration covers the
        // screens found there, Alpha before Beta.
        root.addComponent<MenuScreensRefs>();
        m_Scene.start();
        step(k_Frame);
    }
    // m_Scene is a member and is destroyed only after TearDown, so the tweens are dropped while
    // the screens they fade still exist.
    void TearDown() override { engine::TweenManager::reset(); }

    template <class T> T& addScreen(engine::GameObject& i_Root, const char* i_Name) {
        engine::GameObject& object = m_Scene.createObject(i_Name, &i_Root);
        T& screen = object.addComponent<T>();
        m_Scene.createObject("Canvas Group", &object).addComponent<engine::CanvasGroup>();
        // Hidden last, once the screen and its canvas group are complete. The screens therefore
        // start inactive, as the checks on unopened screens assume.
        object.setActive(false);
        return screen;
    }
    engine::GameObject& buttonObject(engine::GameObject& i_Parent, const char* i_Name) {
        engine::GameObject& object = m_Scene.createObject(i_Name, &i_Parent);
        object.addComponent<engine::UiImage>();
        return object;
    }

    void step(double i_Seconds) {
        // Times are rounded up to whole frames: half of the opening fade, 0.125 s, runs 8 frames
        // or about 0.133 s. The margin stops rounding in t from adding one more.
        for (double t = 0; t < i_Seconds - 1e-9; t += k_Frame)
            m_Scene.frame(k_Frame);
    }
    float alpha(MenuScreenBase& i_Screen) { return i_Screen.m_CanvasGroup->alpha(); }
    bool active(MenuScreenBase& i_Screen) { return i_Screen.gameObject().activeSelf(); }

    engine::Scene m_Scene;
    MenuManager* m_Manager = nullptr;
    Screen_Alpha* m_Alpha = nullptr;
    Screen_Beta* m_Beta = nullptr;
    ExtendedButton* m_Extended = nullptr;
    engine::Button* m_Plain = nullptr;
    engine::Button* m_PlainOff = nullptr;
};

TEST_F(MenuManagerTest, TheRootRegistersEveryScreenByClassNameAndTheFirstNameWins) {
    ASSERT_TRUE(m_Manager->MenuScreensRefs);
    EXPECT_EQ(m_Manager->MenuScreensRefs->RegistrationOrder(), (Names{"Screen_Alpha", "Screen_Beta"}));
    EXPECT_EQ(m_Manager->GetMenuScreen<Screen_Alpha>(), m_Alpha);
    EXPECT_EQ(m_Manager->GetMenuScreen<glidepath::Screen_Gamma>(), nullptr);

    // A second registration under a taken name is dropped: the lookup still gives Alpha and the
    // order keeps two entries.
    m_Manager->MenuScreensRefs->AddScreen("Screen_Alpha", m_Beta);
    EXPECT_EQ(m_Manager->GetMenuScreen<Screen_Alpha>(), m_Alpha);
    EXPECT_EQ(m_Manager->MenuScreensRefs->RegistrationOrder().size(), 2u);

    // Authoring aids: the screens on the root's children, and hiding them all.
    MenuScreensRefs& root = *m_Manager->MenuScreensRefs;
    root.reloadScreensList();
    ASSERT_EQ(root.ScreensList.size(), 2u);
    EXPECT_EQ(root.ScreensList[1].get(), m_Beta);
    m_Manager->OpenMenuScreen("Screen_Beta", false);
    root.HideAllScreens();
    // No frame has run since the call, so hiding takes effect at once and does not wait for a
    // fade.
    EXPECT_FALSE(active(*m_Beta));

    // The game loop finds the manager through its seam.
    EXPECT_EQ(m_Scene.findObjectOfType<QuarrixSDKSlim::IMenuManager>(), m_Manager);
}

TEST_F(MenuManagerTest, AScreenCountsAsOpenFromTheEndOfItsOpeningFadeToTheEndOfItsClosingFade) {
    m_Manager->OpenMenuScreen("Screen_Alpha");
    EXPECT_TRUE(active(*m_Alpha));
    // Checked before any frame runs: opening activates the screen and sets it transparent within
    // the call itself.
    EXPECT_FLOAT_EQ(alpha(*m_Alpha), 0.0f);
    EXPECT_FALSE(m_Manager->IsScreenOpened("Screen_Alpha"));

    step(k_FadeIn / 2);
    EXPECT_GT(alpha(*m_Alpha), 0.0f);
    EXPECT_LT(alpha(*m_Alpha), 1.0f);
    EXPECT_FALSE(m_Manager->IsScreenOpened("Screen_Alpha")) << "false during the opening fade";

    step(k_FadeIn);
    EXPECT_FLOAT_EQ(alpha(*m_Alpha), 1.0f);
    EXPECT_TRUE(m_Manager->IsScreenOpened("Screen_Alpha"));
    EXPECT_TRUE(m_Manager->IsScreenOpen("Screen_Alpha"));
    EXPECT_EQ(m_Manager->OpenedScreens, Names{"Screen_Alpha"});

    m_Manager->CloseMenuScreen("Screen_Alpha");
    // Five frames, about 0.083 s of the 0.15 s closing fade, so the screen is still partly visible
    // and still listed.
    step(k_FadeOut / 2);
    EXPECT_TRUE(active(*m_Alpha));
    EXPECT_GT(alpha(*m_Alpha), 0.0f);
    EXPECT_LT(alpha(*m_Alpha), 1.0f);
    EXPECT_TRUE(m_Manager->IsScreenOpened("Screen_Alpha")) << "true during the closing fade";

    step(k_FadeOut);
    EXPECT_FALSE(m_Manager->IsScreenOpened("Screen_Alpha"));
    EXPECT_FALSE(active(*m_Alpha));
    EXPECT_TRUE(m_Manager->OpenedScreens.empty());
}

TEST_F(MenuManagerTest, OpeningAnOpenScreenFadesItInAgainAndListsItTwiceSoOneCloseLeavesItOpen) {
    m_Manager->OpenMenuScreen("Screen_Alpha");
    step(k_FadeIn + k_Frame);
    m_Manager->OpenMenuScreen("Screen_Alpha");
    // The repeated opening drops the opacity to zero straight away, while the list still holds
    // just the entry from the first one. The second entry arrives when the new fade ends.
    EXPECT_FLOAT_EQ(alpha(*m_Alpha), 0.0f);
    EXPECT_EQ(m_Manager->OpenedScreens, Names{"Screen_Alpha"});
    step(k_FadeIn + k_Frame);
    EXPECT_EQ(m_Manager->OpenedScreens, (Names{"Screen_Alpha", "Screen_Alpha"}));

    m_Manager->CloseMenuScreen("Screen_Alpha", false);
    step(k_Frame * 2);
    // One close takes away one entry. The other remains, so IsScreenOpened goes on answering true.
    EXPECT_EQ(m_Manager->OpenedScreens, Names{"Screen_Alpha"});
    EXPECT_TRUE(m_Manager->IsScreenOpened("Screen_Alpha"));
}

// A later request replaces a fade still running, so the screen ends as the last request says,
// listed once when it ends open.
TEST_F(MenuManagerTest, AnOpeningAndAClosingThatOverlapEndAsTheLaterOne) {
    struct Case {
        const char* name;
        bool openFirst;
        bool openAtEnd;
        std::size_t listed;
    };
    for (const Case& c : {Case{"close during the opening fade", true, false, 0},
                          Case{"open during the closing fade", false, true, 1}}) {
        SCOPED_TRACE(c.name);
        // The closing case needs a screen that is already open and listed, which takes one frame
        // after an instant open.
        if (!c.openFirst) {
            m_Manager->OpenMenuScreen("Screen_Alpha", false);
            step(k_Frame);
        }
        c.openFirst ? m_Manager->OpenMenuScreen("Screen_Alpha") : m_Manager->CloseMenuScreen("Screen_Alpha");
        // Three frames are 0.05 s, well inside both the 0.25 s opening and the 0.15 s closing, so
        // the second request always meets a running fade.
        step(k_Frame * 3);
        c.openFirst ? m_Manager->CloseMenuScreen("Screen_Alpha") : m_Manager->OpenMenuScreen("Screen_Alpha");
        // Sixteen frames, about 0.267 s, outlast either fade, so whichever request came last has
        // finished.
        step(k_FadeIn + k_Frame);
        EXPECT_EQ(active(*m_Alpha), c.openAtEnd);
        EXPECT_EQ(m_Manager->IsScreenOpened("Screen_Alpha"), c.openAtEnd);
        EXPECT_FLOAT_EQ(alpha(*m_Alpha), c.openAtEnd ? 1.0f : 0.0f);
        EXPECT_EQ(m_Manager->OpenedScreens.size(), c.listed);
        // Clears the open list and hides the screen, so one case cannot leak into the next.
        glidepath::GameManager::OnGameReset.raise();
    }
}

// The open list is settled as the cut-short fade would have left it: a stopped closing takes its
// entry away, a stopped opening adds its entry, so one close always ends the screen as closed.
TEST_F(MenuManagerTest, AFadeCutShortSettlesTheOpenListSoOneCloseEndsTheScreenClosed) {
    struct Case {
        const char* name;
        bool animateClose; // false: the zero-length closing is cut short before its tween tick
    };
    for (const Case& c : {Case{"reopened during the closing fade", true},
                          Case{"reopened in the frame of an instant close", false}}) {
        SCOPED_TRACE(c.name);
        m_Manager->OpenMenuScreen("Screen_Alpha", false);
        step(k_Frame);
        ASSERT_EQ(m_Manager->OpenedScreens, Names{"Screen_Alpha"});
        m_Manager->CloseMenuScreen("Screen_Alpha", c.animateClose);
        // The instant close gets no frame here. Its zero-length tween has not ticked when the
        // screen is opened again, so its entry has to be settled by the reopening.
        if (c.animateClose) step(k_FadeOut / 2);
        m_Manager->OpenMenuScreen("Screen_Alpha");
        EXPECT_FALSE(m_Manager->IsScreenOpened("Screen_Alpha")) << "opening again, not open yet";
        step(k_FadeIn + k_Frame);
        // Exactly one entry matters: had the old one survived the cut, the reopening would list
        // the screen twice and the single close below would leave it listed.
        EXPECT_EQ(m_Manager->OpenedScreens, Names{"Screen_Alpha"});

        m_Manager->CloseMenuScreen("Screen_Alpha");
        step(k_FadeOut + k_Frame);
        EXPECT_FALSE(active(*m_Alpha));
        EXPECT_FALSE(m_Manager->IsScreenOpened("Screen_Alpha")) << "a hidden screen is not open";
        EXPECT_TRUE(m_Manager->OpenedScreens.empty());
    }

    // An opening stopped by a close counts as completed, so the closing screen reads as open
    // until its own fade ends, like any closing screen.
    m_Manager->OpenMenuScreen("Screen_Alpha");
    step(k_FadeIn / 2);
    m_Manager->CloseMenuScreen("Screen_Alpha");
    step(k_FadeOut / 2);
    EXPECT_TRUE(m_Manager->IsScreenOpened("Screen_Alpha")) << "true during the closing fade";
    step(k_FadeOut);
    EXPECT_TRUE(m_Manager->OpenedScreens.empty());
}

TEST_F(MenuManagerTest, WithoutAnimationAScreenIsOpaqueAndListedAfterTheNextTweenTick) {
    m_Manager->OpenMenuScreen("Screen_Beta", false);
    // Even an instant opening goes through a tween, so the entry is missing until the next frame
    // has run.
    EXPECT_FALSE(m_Manager->IsScreenOpened("Screen_Beta"));
    step(k_Frame);
    EXPECT_FLOAT_EQ(alpha(*m_Beta), 1.0f);
    EXPECT_EQ(m_Manager->OpenedScreens, Names{"Screen_Beta"});
    EXPECT_FALSE(m_Beta->AnimateOnOpen());
}

TEST_F(MenuManagerTest, ScreensAreIndependentAndCloseAllClosesEveryRegisteredScreen) {
    m_Manager->OpenMenuScreen("Screen_Alpha", false);
    m_Manager->OpenMenuScreen("Screen_Beta", false);
    step(k_Frame);
    // Both openings finish in the same frame, and the list keeps the order in which they were
    // asked for.
    EXPECT_EQ(m_Manager->OpenedScreens, (Names{"Screen_Alpha", "Screen_Beta"}));
    m_Manager->CloseAll();
    step(k_FadeOut + k_Frame);
    EXPECT_TRUE(m_Manager->OpenedScreens.empty());
    EXPECT_FALSE(active(*m_Alpha));
    EXPECT_FALSE(active(*m_Beta));
}

TEST_F(MenuManagerTest, UnknownNamesAreIgnored) {
    m_Manager->OpenMenuScreen("Screen_Gamma");
    m_Manager->OpenMenuScreen("Screen_Gamma", true);
    m_Manager->CloseMenuScreen("Screen_Gamma");
    step(k_FadeIn + k_Frame);
    EXPECT_TRUE(m_Manager->OpenedScreens.empty());
    EXPECT_FALSE(m_Manager->IsScreenOpened("Screen_Gamma"));

    // Before any root registered, every request does nothing.
    m_Manager->MenuScreensRefs.reset();
    m_Manager->OpenMenuScreen("Screen_Alpha");
    step(k_FadeIn + k_Frame);
    EXPECT_FALSE(active(*m_Alpha));
    EXPECT_FALSE(m_Manager->IsScreenOpened("Screen_Alpha"));
    EXPECT_EQ(m_Manager->GetMenuScreen<Screen_Alpha>(), nullptr);
}

TEST_F(MenuManagerTest, AGameResetClearsTheOpenListAndRestoresEachScreensAuthoredVisibility) {
    // Beta is told to stay visible on a reset, while Alpha keeps the default and is hidden. One
    // reset thus covers both outcomes.
    m_Beta->m_HideOnReset = false;
    m_Manager->OpenMenuScreen("Screen_Alpha");
    m_Manager->OpenMenuScreen("Screen_Beta");
    step(k_FadeIn / 2);
    // The game loop stops every tween before it raises the reset.
    engine::TweenManager::killAll();
    glidepath::GameManager::OnGameReset.raise();

    EXPECT_TRUE(m_Manager->OpenedScreens.empty());
    EXPECT_FALSE(active(*m_Alpha));
    EXPECT_FLOAT_EQ(alpha(*m_Alpha), 0.0f);
    EXPECT_TRUE(active(*m_Beta));
    // The fade was stopped about halfway, so full opacity here comes from the reset and not from
    // the tween.
    EXPECT_FLOAT_EQ(alpha(*m_Beta), 1.0f);
    // Waits past the full length of the fade, to show that a killed opening does not finish later
    // and add its entry.
    step(k_FadeIn + k_Frame);
    EXPECT_FALSE(m_Manager->IsScreenOpened("Screen_Beta")) << "shown by the reset, not opened";

    // A reset of an opened screen clears it too.
    m_Manager->OpenMenuScreen("Screen_Alpha", false);
    step(k_Frame);
    ASSERT_TRUE(m_Manager->IsScreenOpened("Screen_Alpha"));
    glidepath::GameManager::OnGameReset.raise();
    EXPECT_TRUE(m_Manager->OpenedScreens.empty());
}

TEST_F(MenuManagerTest, ClosingResetsEveryButtonAndOpeningRestoresThePlainButtonsAsAuthored) {
    m_Manager->OpenMenuScreen("Screen_Alpha", false);
    // The extended button is set up with an empty action, so that the close below has a setup to
    // clear.
    m_Extended->Setup([] {});
    step(k_Frame);
    EXPECT_TRUE(m_Extended->interactable());
    EXPECT_TRUE(m_Plain->interactable());
    EXPECT_FALSE(m_PlainOff->interactable());

    m_Manager->CloseMenuScreen("Screen_Alpha");
    // No frame has run since the close, so the buttons go dead with the request and cannot be
    // pressed during the fade.
    EXPECT_FALSE(m_Extended->interactable());
    EXPECT_FALSE(m_Extended->m_IsSetup());
    EXPECT_FALSE(m_Plain->interactable());

    step(k_FadeOut + k_Frame);
    m_Manager->OpenMenuScreen("Screen_Alpha");
    // Opening restores the plain buttons at once, before the fade has progressed.
    EXPECT_TRUE(m_Plain->interactable());
    EXPECT_FALSE(m_PlainOff->interactable()) << "authored off stays off";
}

TEST_F(MenuManagerTest, ButtonsTurnedOffWithTheTimerComeBackEvenAfterTheScreenClosed) {
    m_Manager->OpenMenuScreen("Screen_Alpha", false);
    step(k_Frame);
    m_Alpha->SetButtonsInteractivityOff(true);
    EXPECT_FALSE(m_Plain->interactable());
    EXPECT_FALSE(m_Extended->interactable());

    step(1.0);
    m_Manager->CloseMenuScreen("Screen_Alpha");
    step(1.0);
    EXPECT_FALSE(active(*m_Alpha));
    // Two seconds have passed since the timer was started and the screen is already hidden, yet
    // the buttons are still off: neither closing nor hiding ends the wait early.
    EXPECT_FALSE(m_Plain->interactable());

    step(1.0 + k_Frame); // 3 s after the call
    EXPECT_TRUE(m_Plain->interactable());
    // The timer turns on every button, even the one authored off. Opening a screen, by contrast,
    // restores the authored state.
    EXPECT_TRUE(m_PlainOff->interactable());
    EXPECT_TRUE(m_Extended->interactable());

    // Without the timer they stay off.
    m_Alpha->SetButtonsInteractivityOff(false);
    // Longer than the 3 s the timer takes, so a timer started by mistake would show up here.
    step(4.0);
    EXPECT_FALSE(m_Plain->interactable());
}

TEST_F(MenuManagerTest, ADestroyedScreenReadsAsUnregisteredAndItsFadeNeverCallsBack) {
    m_Manager->OpenMenuScreen("Screen_Alpha");
    // Destroyed while its opening fade is under way. m_Alpha is a plain pointer and must not be
    // used from here on.
    engine::destroy(m_Alpha->gameObject());
    step(k_FadeIn + k_Frame);
    EXPECT_TRUE(m_Manager->OpenedScreens.empty());
    EXPECT_FALSE(m_Manager->IsScreenOpened("Screen_Alpha"));
    // The name was registered once, but with its screen gone the request does nothing, and the
    // reset after it must also cope with the missing screen.
    m_Manager->OpenMenuScreen("Screen_Alpha");
    glidepath::GameManager::OnGameReset.raise();
    EXPECT_TRUE(m_Manager->OpenedScreens.empty());
}

} // namespace

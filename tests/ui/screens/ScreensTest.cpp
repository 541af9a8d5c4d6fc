/*
 * Drives the real menus through simulated taps and game events, then checks which screens are
 * open, what their labels say and what was stored. Tests set the configuration or stored
 * preferences first, call launch() to build the scene, and step time past a fade before relying on
 * a screen being listed as open. Taps reach the widgets by window position, so a screen has to be
 * showing before its buttons are tapped. Results are read from the menu manager's list, the live
 * objects, the audio players and the in-memory preferences.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenusFixture.h"
#include "core/GameManager.h"
#include "engine/ui/Text.h"
#include "ui/screens/Screen_GDPR.h"
#include "ui/screens/Screen_Settings.h"
#include "ui/screens/Screen_Welcome.h"
#include "ui/screens/ToggleButton2.h"

namespace {

using glidepath::Screen_GDPR;
using glidepath::Screen_Settings;
using glidepath::Screen_Welcome;
using QuarrixSDKSlim::ToggleButton2;

class ScreensTest : public glidepath::testing::MenusFixture {
  protected:
    // Also reads labels on hidden screens, because the lookup finds inactive objects. The named
    // object must itself carry the Text component.
    std::string text(const std::string& i_Screen, const std::string& i_Name) {
        return find(i_Screen, i_Name).getComponent<engine::Text>()->text();
    }
    ToggleButton2& toggle(const char* i_Name) {
        return *find("Screen_Settings", i_Name).getComponent<ToggleButton2>();
    }
    // Needs UseScreenSettings on, or the button is hidden, and a welcome screen that has finished
    // fading in. The 0.3 s step is 18 frames at 60 per second, enough for the swap to finish.
    void openSettings() {
        tap(find("Screen_Welcome", "SettingsButton"));
        step(k_Fade);
    }
};

TEST_F(ScreensTest, TheWelcomeScreenOpensOnTheFirstFrameAndClosesWhenALevelStarts) {
    launch();
    // One frame has started the opening, but a screen is listed as open only once its fade has
    // run.
    EXPECT_FALSE(menus().IsScreenOpened("Screen_Welcome"));
    step(k_Fade);
    EXPECT_TRUE(menus().IsScreenOpened("Screen_Welcome"));
    EXPECT_FALSE(menus().IsScreenOpened("Screen_Settings"));
    EXPECT_FALSE(shown(find("Screen_Settings", "Canvas Group")));

    // The scene has no game manager, so the test raises its static events directly.
    glidepath::GameManager::OnLevelStarted.raise();
    step(k_Fade);
    EXPECT_FALSE(menus().IsScreenOpened("Screen_Welcome"));
    EXPECT_FALSE(menus().GetMenuScreen<Screen_Welcome>()->gameObject().activeSelf());

    // A game reset shows it again, without listing it.
    glidepath::GameManager::OnGameReset.raise();
    // Checked without a step in between: the reset activates the object during the raise itself,
    // while the list of opened screens stays as it was.
    EXPECT_TRUE(menus().GetMenuScreen<Screen_Welcome>()->gameObject().activeSelf());
    EXPECT_FALSE(menus().IsScreenOpened("Screen_Welcome"));
}

TEST_F(ScreensTest, UseScreenSettingsPicksTheSettingsButtonOrTheVibrationSwitch) {
    for (bool useSettings : {false, true}) {
        SCOPED_TRACE(useSettings ? "settings" : "vibration");
        m_Config.Menus.UseScreenSettings = useSettings;
        // The setting has to be in place by now, since the first frame already picks which button
        // shows.
        launch();
        EXPECT_EQ(shown(find("Screen_Welcome", "SettingsButton")), useSettings);
        EXPECT_EQ(shown(find("Screen_Welcome", "VibrationButton")), !useSettings);
        // A reset applies a changed setting.
        m_Config.Menus.UseScreenSettings = !useSettings;
        glidepath::GameManager::OnGameReset.raise();
        EXPECT_EQ(shown(find("Screen_Welcome", "SettingsButton")), !useSettings);
        // Ends this pass's scene so that the next launch() builds fresh menus with the other
        // setting. Objects found earlier must not be used past this point.
        engine::SceneManager::shutdown();
    }
}

TEST_F(ScreensTest, TheVibrationSwitchFlipsTheStoredSettingAndSwapsItsImages) {
    launch();
    step(k_Fade);
    engine::GameObject& button = find("Screen_Welcome", "VibrationButton");
    ASSERT_TRUE(storage().IsVibrationOn());
    EXPECT_TRUE(shown(*button.findDeep("On")));
    EXPECT_FALSE(shown(*button.findDeep("Off")));

    tap(button);
    EXPECT_FALSE(storage().IsVibrationOn());
    // The default of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(engine::PlayerPrefs::getInt("IsVibrationOn", -1), 0);
    EXPECT_FALSE(shown(*button.findDeep("On")));
    EXPECT_TRUE(shown(*button.findDeep("Off")));

    tap(button);
    EXPECT_TRUE(storage().IsVibrationOn());
    EXPECT_TRUE(shown(*button.findDeep("On")));
}

TEST_F(ScreensTest, TheSettingsButtonSwapsTheWelcomeScreenForTheSettingsAndCloseSwapsBack) {
    m_Config.Menus.UseScreenSettings = true;
    launch();
    step(k_Fade);
    openSettings();
    EXPECT_FALSE(menus().IsScreenOpened("Screen_Welcome"));
    EXPECT_TRUE(menus().IsScreenOpened("Screen_Settings"));

    tap(find("Screen_Settings", "CloseButton"));
    step(k_Fade);
    EXPECT_FALSE(menus().IsScreenOpened("Screen_Settings"));
    EXPECT_TRUE(menus().IsScreenOpened("Screen_Welcome"));
    // Comparing the whole list also catches a duplicate or leftover entry, which the two checks
    // above would miss.
    EXPECT_EQ(menus().OpenedScreens, std::vector<std::string>{"Screen_Welcome"});
}

TEST_F(ScreensTest, TheSwitchesShowTheStoredSettingsAndApplyAChangeAtOnce) {
    m_Config.Menus.UseScreenSettings = true;
    // Stored before launch() so that the sound manager starts with it. The music and SFX keys hold
    // "muted", the reverse of the switch: 1 here means m_isOn is false, and switching on writes 0.
    // The vibration key holds "on" directly.
    engine::PlayerPrefs::setInt("IsMusicMuted", 1);
    launch();
    // The player is muted before the settings screen has ever been opened, so the stored value
    // does not depend on the switches to take effect.
    ASSERT_TRUE(sound().MusicSource->mute());
    step(k_Fade);
    openSettings();

    ToggleButton2& music = toggle("MusicToggle");
    ToggleButton2& sfx = toggle("SFXToggle");
    ToggleButton2& vibration = toggle("VibrationToggle");
    EXPECT_EQ(music.m_Title->text(), "MUSIC");
    EXPECT_EQ(sfx.m_Title->text(), "SFX");
    EXPECT_EQ(vibration.m_Title->text(), "VIBRATION");
    EXPECT_FALSE(music.m_isOn);
    EXPECT_TRUE(shown(*music.gameObject().findDeep("Off")));
    EXPECT_TRUE(sfx.m_isOn);
    EXPECT_TRUE(vibration.m_isOn);

    tap(music.gameObject());
    EXPECT_TRUE(music.m_isOn);
    EXPECT_TRUE(shown(*music.gameObject().findDeep("On")));
    EXPECT_FALSE(sound().MusicSource->mute()) << "unmuted at once";
    EXPECT_EQ(engine::PlayerPrefs::getInt("IsMusicMuted", -1), 0);

    tap(sfx.gameObject());
    // One switch governs two players, in-game and UI sounds, so both are checked.
    EXPECT_TRUE(sound().SFXGameAudioSource->mute());
    EXPECT_TRUE(sound().SFXUIAudioSource->mute());
    EXPECT_EQ(engine::PlayerPrefs::getInt("IsSFXMuted", -1), 1);

    tap(vibration.gameObject());
    EXPECT_EQ(engine::PlayerPrefs::getInt("IsVibrationOn", -1), 0);
}

TEST_F(ScreensTest, ReopeningTheSettingsReappliesEachSwitchWithoutChangingTheStoredValues) {
    m_Config.Menus.UseScreenSettings = true;
    launch();
    step(k_Fade);
    openSettings();
    tap(find("Screen_Settings", "CloseButton"));
    step(k_Fade);

    // Something else un-syncs the music player; showing the switches again puts it right.
    sound().MusicSource->setMute(true);
    // No switch is tapped in this test, so the unmuting can come only from showing the screen
    // again.
    openSettings();
    EXPECT_FALSE(sound().MusicSource->mute());
    EXPECT_TRUE(toggle("MusicToggle").m_isOn);
    // All three switches are on, which reads as 0, 0 and 1 because the first two keys store the
    // muted state.
    EXPECT_EQ(engine::PlayerPrefs::getInt("IsMusicMuted", -1), 0);
    EXPECT_EQ(engine::PlayerPrefs::getInt("IsSFXMuted", -1), 0);
    EXPECT_EQ(engine::PlayerPrefs::getInt("IsVibrationOn", -1), 1);
}

TEST_F(ScreensTest, TheConsentLabelsTakeTheConfiguredTextsOnlyWhenOpenedWithTheDefaultAnimation) {
    m_Config.Menus.GDPR.Text.TitleText = "New terms";
    m_Config.Menus.GDPR.Text.AcceptButtonText = "OK";
    launch();
    // Passing true opens the screen without the default animation, and the labels keep the texts
    // they were built with.
    menus().OpenMenuScreen("Screen_GDPR", true);
    step(k_Fade);
    EXPECT_EQ(text("Screen_GDPR", "Title"), "We've updated our Terms");
    EXPECT_EQ(text("Screen_GDPR", "Accept"), "Accept");

    menus().OpenMenuScreen("Screen_GDPR");
    // No step is needed, as the texts are set within the call that opens the screen.
    EXPECT_EQ(text("Screen_GDPR", "Title"), "New terms");
    EXPECT_EQ(text("Screen_GDPR", "Accept"), "OK");
    EXPECT_EQ(text("Screen_GDPR", "TermsOfService"), "Terms of Service");
    EXPECT_EQ(text("Screen_GDPR", "PrivacyPolicy"), "Privacy Policy");
    // Still says "Accept" although the button now reads "OK": this sentence is a text of its own
    // and does not follow the button's label.
    EXPECT_EQ(text("Screen_GDPR", "AgreeCondition"), "By tapping \"Accept\" you agree to them");
}

TEST_F(ScreensTest, TheLinksOpenTheConfiguredAddressesAndAcceptingStoresTheConsent) {
    m_Config.Menus.GDPR.PrivacyPolicyURL = "https://example.com/privacy";
    launch();
    int accepted = 0;
    // The event is static and the handler refers to a local counter, so it has to be unsubscribed
    // before the test returns.
    auto token = Screen_GDPR::OnAcceptButtonPressed.subscribe([&] { ++accepted; });
    menus().OpenMenuScreen("Screen_GDPR");
    step(k_Fade);

    tap(find("Screen_GDPR", "PrivacyPolicyButton"));
    tap(find("Screen_GDPR", "TermsOfServiceButton"));
    // The comparison is ordered, so the addresses must match the order of the taps, privacy first.
    EXPECT_EQ(m_OpenedUrls, (std::vector<std::string>{"https://example.com/privacy", ""}));
    EXPECT_TRUE(menus().IsScreenOpened("Screen_GDPR")) << "the links leave the screen open";
    EXPECT_FALSE(storage().IsGDPRConsentGiven());

    tap(find("Screen_GDPR", "AcceptButton"));
    // Consent is stored and the event raised by the tap itself, before the closing fade has run.
    EXPECT_TRUE(storage().IsGDPRConsentGiven());
    EXPECT_EQ(engine::PlayerPrefs::getInt("IsGDPRConsentGiven", -1), 1);
    EXPECT_EQ(accepted, 1);
    step(k_Fade);
    EXPECT_FALSE(menus().IsScreenOpened("Screen_GDPR"));
    Screen_GDPR::OnAcceptButtonPressed.unsubscribe(token);
}

} // namespace

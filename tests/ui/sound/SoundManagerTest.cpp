/*
 * Checks the sound manager's mutes, its choice of player, its stored settings and the loudness of
 * the full mix. A test may write preferences, then calls launch, which builds the manager with its
 * players and starts the scene. Results are read from the players' flags and clip lists, or
 * measured on samples rendered by the loopback device. Rendering advances only the sound, and
 * Scene::frame advances the game, so a test that needs both must do both. Replacing m_Scene stands
 * for a new run of the game with the same preferences.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/GameManagerBase.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "ui/buttons/ExtendedButton.h"
#include "ui/menus/MenuManager.h"
#include "ui/sound/ButtonClickSounds.h"
#include "ui/sound/SoundManager.h"

namespace {

using glidepath::SoundManager;

// Root mean square, the usual measure of loudness: samples 0.5 and -0.5 give sqrt(0.5 / 2) = 0.5,
// where a plain average would give 0. An empty buffer yields 0 instead of dividing by zero.
double rms(const std::vector<float>& i_Samples) {
    double sum = 0.0;
    for (float s : i_Samples)
        sum += double(s) * s;
    return i_Samples.empty() ? 0.0 : std::sqrt(sum / double(i_Samples.size()));
}

// A sound manager with its three players, mixing into a loopback device the test reads back.
// Stored settings are written before the scene starts, as a previous run would have left them.
class SoundManagerTest : public ::testing::Test {
  protected:
    // Used both to open the device and to turn seconds into sample counts, so the two always
    // agree: render(0.1) asks for 4410.
    static constexpr int k_Rate = 44100;

    // Preferences are kept in memory, so the mutes a test stores do not touch real settings.
    void SetUp() override {
        engine::Time::reset();
        engine::PlayerPrefs::openInMemory();
        m_Device = &engine::AudioDevice::openLoopback(k_Rate);
        m_Scene = std::make_unique<engine::Scene>();
    }
    // The scene with its audio sources goes first, while the device it played into is still open.
    void TearDown() override {
        m_Scene.reset();
        engine::AudioDevice::close();
    }

    // A false flag leaves that player unassigned, to test a manager with incomplete wiring.
    // Everything is assigned before the scene starts, because the stored mutes are applied to the
    // players found at that point. The returned reference is valid only until m_Scene is replaced
    // or reset.
    SoundManager& launch(bool i_WithGamePlayer = true, bool i_WithUIPlayer = true) {
        engine::GameObject& root = m_Scene->createObject("SoundManager");
        SoundManager& manager = root.addComponent<SoundManager>();
        manager.MusicSource = &player(root, "Music");
        if (i_WithGamePlayer) manager.SFXGameAudioSource = &player(root, "SFX Game");
        if (i_WithUIPlayer) manager.SFXUIAudioSource = &player(root, "SFX UI");
        manager.UIClickSFX = engine::ClipSynth::click();
        m_Scene->start();
        return manager;
    }
    // With play-on-awake off, isPlaying() is false until the manager or the test plays something,
    // which the routing checks rely on.
    engine::AudioSource& player(engine::GameObject& i_Parent, const char* i_Name) {
        auto& source = m_Scene->createObject(i_Name, &i_Parent).addComponent<engine::AudioSource>();
        source.setPlayOnAwake(false);
        return source;
    }
    // The mix level after the few milliseconds a gain change is ramped over.
    double level() {
        // The first 20 ms are thrown away and the next 100 ms measured. Each call therefore moves
        // the playing clips on by 0.12 s, and two calls measure different stretches of the music.
        render(0.02);
        return rms(render(0.1));
    }
    std::vector<float> render(double i_Seconds) { return m_Device->render(int(i_Seconds * k_Rate)); }
    // Names of the one-shots now sounding on one player, in the order the player reports them; a
    // clip set with setClip is not a one-shot and is looked up through clip() instead.
    static std::vector<std::string> names(const engine::AudioSource& i_Player) {
        std::vector<std::string> out;
        for (const engine::AudioClipPtr& clip : i_Player.playingOneShots())
            out.push_back(clip->name());
        return out;
    }

    engine::AudioDevice* m_Device = nullptr;
    std::unique_ptr<engine::Scene> m_Scene;
};

struct StoredMutes {
    bool music;
    bool sfx;
};

TEST_F(SoundManagerTest, CreationAppliesTheStoredMutesToEveryPlayer) {
    // All four combinations are tried, so a mute applied to the wrong group of players shows up in
    // the mixed cases.
    for (StoredMutes stored : {StoredMutes{false, false}, {true, false}, {false, true}, {true, true}}) {
        SCOPED_TRACE(testing::Message() << "music muted " << stored.music << ", sfx muted " << stored.sfx);
        engine::PlayerPrefs::setInt("IsMusicMuted", stored.music ? 1 : 0);
        engine::PlayerPrefs::setInt("IsSFXMuted", stored.sfx ? 1 : 0);
        // The preferences are written first because the manager reads them on creation. The
        // assignment destroys the previous scene with its manager before launch builds the next
        // one.
        m_Scene = std::make_unique<engine::Scene>();
        SoundManager& manager = launch();
        EXPECT_EQ(manager.MusicSource->mute(), stored.music);
        EXPECT_EQ(manager.SFXGameAudioSource->mute(), stored.sfx);
        EXPECT_EQ(manager.SFXUIAudioSource->mute(), stored.sfx);
        EXPECT_EQ(manager.IsMusicMuted(), stored.music);
        EXPECT_EQ(manager.IsSFXMuted(), stored.sfx);
    }
}

TEST_F(SoundManagerTest, MutesReachPlayersThatAreAlreadySoundingAndUnmutingBringsThemBack) {
    SoundManager& manager = launch();
    // Looping keeps the music sounding through the whole series of measurements.
    manager.MusicSource->setLoop(true);
    manager.PlayMusic(engine::ClipSynth::musicLoop());
    manager.PlaySFX(engine::ClipSynth::engineDrone(), 1.0f);
    // The player is muted directly, not through the manager, so the manager's own effects setting
    // stays unmuted for the steps that follow.
    const double musicOnly = [&] {
        manager.SFXGameAudioSource->setMute(true); // measure the music alone, then restore
        const double l = level();
        manager.SFXGameAudioSource->setMute(false);
        return l;
    }();
    const double both = level();
    // The later limits are multiples of this level, so they would mean nothing if the music were
    // silent. The next check wants the sum at least 5% louder: music at 0.10 needs more than 0.105
    // with the effect.
    ASSERT_GT(musicOnly, 1e-3);
    ASSERT_GT(both, musicOnly * 1.05) << "the effect adds to the music";

    manager.SetSFXMute(true);
    EXPECT_TRUE(manager.SFXGameAudioSource->mute());
    EXPECT_TRUE(manager.SFXUIAudioSource->mute()) << "game and interface sounds mute together";
    EXPECT_FALSE(manager.MusicSource->mute());
    // The wide margin allows for the loop being louder or softer in the stretch now measured: a
    // level of 0.10 earlier accepts anything from 0.05 to 0.15.
    EXPECT_NEAR(level(), musicOnly, musicOnly * 0.5) << "the music goes on";

    manager.SetMusicMute(true);
    EXPECT_LT(level(), 1e-4) << "both mutes: silence";
    EXPECT_TRUE(manager.MusicSource->isPlaying()) << "muted players keep playing";
    EXPECT_TRUE(manager.SFXGameAudioSource->isPlaying());

    manager.SetMusicMute(false);
    manager.SetSFXMute(false);
    EXPECT_GT(level(), musicOnly * 1.05) << "unmuted, both are heard again where they are";
}

TEST_F(SoundManagerTest, MusicAndSfxMutesAreIndependentAndStored) {
    SoundManager& manager = launch();
    manager.ToggleMusicMute();
    // The default of -1 tells a missing key from a stored 0, so the check proves that the setting
    // was written.
    EXPECT_EQ(engine::PlayerPrefs::getInt("IsMusicMuted", -1), 1);
    EXPECT_FALSE(manager.IsSFXMuted());
    EXPECT_FALSE(manager.SFXGameAudioSource->mute());

    manager.ToggleSFXMute();
    EXPECT_EQ(engine::PlayerPrefs::getInt("IsSFXMuted", -1), 1);
    EXPECT_TRUE(manager.IsMusicMuted()) << "muting effects leaves the music setting alone";

    // Toggling the music back while effects stay muted shows that neither switch overwrites the
    // other's value, in the players or in the store.
    manager.ToggleMusicMute();
    EXPECT_EQ(engine::PlayerPrefs::getInt("IsMusicMuted", -1), 0);
    EXPECT_FALSE(manager.MusicSource->mute());
    EXPECT_TRUE(manager.SFXUIAudioSource->mute());
    EXPECT_TRUE(manager.IsSFXMuted());
}

TEST_F(SoundManagerTest, PlayCallsUseTheirOwnPlayer) {
    SoundManager& manager = launch();
    // A scale of zero must not even occupy the player, which is why isPlaying() is checked as well
    // as the level.
    manager.PlaySFX(engine::ClipSynth::coin(), 0.0f);
    EXPECT_FALSE(manager.SFXGameAudioSource->isPlaying()) << "a zero volume scale plays nothing";
    EXPECT_LT(level(), 1e-6);

    manager.PlaySFX(engine::ClipSynth::coin(), 0.5f);
    EXPECT_TRUE(manager.SFXGameAudioSource->isPlaying());
    EXPECT_FALSE(manager.SFXUIAudioSource->isPlaying());

    manager.PlayUIClickSound();
    EXPECT_TRUE(manager.SFXUIAudioSource->isPlaying());
    EXPECT_FALSE(manager.MusicSource->isPlaying());

    // Kept in a local so that the player's clip can be compared with the very pointer that was
    // passed in.
    const engine::AudioClipPtr music = engine::ClipSynth::musicLoop();
    manager.PlayMusic(music);
    EXPECT_EQ(manager.MusicSource->clip(), music);
    EXPECT_TRUE(manager.MusicSource->isPlaying());
}

TEST_F(SoundManagerTest, EachEffectsPlayerIsMutedEvenWhenTheOtherIsMissing) {
    for (bool uiPlayerOnly : {true, false}) {
        SCOPED_TRACE(uiPlayerOnly ? "interface player only" : "game player only");
        // Clears the mute left by the first pass. Otherwise the second manager would start muted,
        // and the check would pass without SetSFXMute doing anything.
        engine::PlayerPrefs::deleteAll();
        m_Scene = std::make_unique<engine::Scene>();
        // Exactly one of the two effects players exists in each pass.
        SoundManager& manager = launch(!uiPlayerOnly, uiPlayerOnly);
        manager.SetSFXMute(true);
        engine::AudioSource* present =
            uiPlayerOnly ? manager.SFXUIAudioSource.get() : manager.SFXGameAudioSource.get();
        ASSERT_NE(present, nullptr);
        EXPECT_TRUE(present->mute());
        manager.PlayUIClickSound(); // nothing to play on when the interface player is missing
        manager.PlaySFX(engine::ClipSynth::coin(), 1.0f);
        EXPECT_LT(level(), 1e-4);
    }
}

TEST_F(SoundManagerTest, AGoneManagerNoLongerHearsTheGameReset) {
    SoundManager& manager = launch();
    // The event is static and may have other listeners, so the checks compare with this count and
    // not with a fixed number.
    const std::size_t withManager = QuarrixSDKSlim::GameManagerBase::OnGameReset.size();
    manager.gameObject().setActive(false);
    EXPECT_EQ(QuarrixSDKSlim::GameManagerBase::OnGameReset.size(), withManager - 1);
    // Listening again before being destroyed makes the next count meaningful: destruction itself
    // must remove the listener, not the earlier deactivation.
    manager.gameObject().setActive(true);
    engine::destroy(manager.gameObject());
    // The object is destroyed through the engine, and a frame is run before counting so that the
    // removal has taken place.
    m_Scene->frame(0.02);
    EXPECT_EQ(QuarrixSDKSlim::GameManagerBase::OnGameReset.size(), withManager - 1);
    QuarrixSDKSlim::GameManagerBase::OnGameReset.raise(); // reaches nothing freed
}

TEST_F(SoundManagerTest, EverythingSoundingAtOnceStaysUnderFullScale) {
    SoundManager& manager = launch();
    manager.PlayMusic(engine::ClipSynth::musicLoop());
    // The engine at full loudness and its highest pitch.
    engine::AudioSource& drone = player(manager.gameObject(), "Engine");
    drone.setClip(engine::ClipSynth::engineDrone());
    // Without looping the drone could end before the two seconds are over and no longer add to the
    // peak.
    drone.setLoop(true);
    drone.setVolume(SoundManager::VolumeFor(drone.clip(), SoundManager::Mix::Engine));
    drone.setPitch(1.6f);
    drone.play();
    const engine::AudioClipPtr game[] = {
        engine::ClipSynth::explosion(), engine::ClipSynth::touchDown(), engine::ClipSynth::success(),
        engine::ClipSynth::failure(),   engine::ClipSynth::boost(),     engine::ClipSynth::pickup(),
        engine::ClipSynth::coinLand(),  engine::ClipSynth::gear(),      engine::ClipSynth::refuelStart()};
    manager.UIClickSFX = engine::ClipSynth::click();
    manager.ScreenOpenSFX = engine::ClipSynth::screenOpen();
    manager.CoinLandSFX = engine::ClipSynth::coinLand();
    // A burst of everything every 50 ms for two seconds: far more than any moment of play.
    float loudest = 0.0f;
    double energy = 0.0;
    // Each burst asks for 9 game clips and 15 interface sounds, so 24 requests, or 960 over the 40
    // bursts.
    for (int burst = 0; burst < 40; ++burst) {
        for (const engine::AudioClipPtr& clip : game)
            manager.PlayGameSound(clip, 0.4f);
        for (int i = 0; i < 5; ++i) {
            manager.PlayCoinLand();
            manager.PlayUIClickSound();
            manager.PlayScreenOpen();
        }
        // Renders 50 ms of sound, matched by a 50 ms frame at the end of the burst, so that the
        // mix and the game clock keep pace.
        const std::vector<float> mix = render(0.05);
        for (float s : mix) {
            loudest = std::max(loudest, std::abs(s));
            energy += double(s) * s;
        }
        m_Scene->frame(0.05);
    }
    EXPECT_LE(loudest, 1.0f);
    EXPECT_GT(loudest, 0.5f) << "the room is used";
    // The energy is averaged over 40 * 0.05 * 44100 = 88200 samples. This lower bound catches a
    // mix that stays under full scale only because most of it was dropped.
    EXPECT_GT(std::sqrt(energy / (40 * 0.05 * k_Rate)), 0.05) << "and not by silence";
}

TEST_F(SoundManagerTest, TheEngineLoopFollowsTheEffectsSwitchNotTheMusicOne) {
    SoundManager& manager = launch();
    engine::AudioSource& drone = player(manager.gameObject(), "Engine");
    // The drone belongs to another object, so the manager can mute it only once it has been handed
    // over here.
    manager.AddGameLoop(drone);
    EXPECT_FALSE(drone.mute());
    manager.SetMusicMute(true);
    EXPECT_FALSE(drone.mute());
    EXPECT_TRUE(manager.MusicSource->mute());
    manager.SetSFXMute(true);
    EXPECT_TRUE(drone.mute());
    manager.ToggleSFXMute();
    EXPECT_FALSE(drone.mute());
    EXPECT_TRUE(manager.IsMusicMuted()) << "the music switch is left as it was";

    // A run that starts with effects muted mutes a loop added later.
    engine::PlayerPrefs::setInt("IsSFXMuted", 1);
    // Destroys the first scene, so manager and drone must not be used from here on. The mute was
    // stored beforehand, and the loop added below has to pick it up without any further call to
    // SetSFXMute.
    m_Scene = std::make_unique<engine::Scene>();
    SoundManager& next = launch();
    engine::AudioSource& later = player(next.gameObject(), "Engine");
    next.AddGameLoop(later);
    EXPECT_TRUE(later.mute());
}

TEST_F(SoundManagerTest, ButtonsClickAndScreensSwishButThePlayAreaStaysSilent) {
    SoundManager& manager = launch();
    manager.ScreenOpenSFX = engine::ClipSynth::screenOpen();
    manager.ScreenCloseSFX = engine::ClipSynth::screenClose();
    // Both feedback flags are set together: a button with neither stands for the steering surface,
    // which must make no click.
    auto button = [&](const char* i_Name, bool i_Feedback) -> QuarrixSDKSlim::ExtendedButton& {
        auto& b = m_Scene->createObject(i_Name).addComponent<QuarrixSDKSlim::ExtendedButton>();
        b.CanDoScaleAnim = i_Feedback;
        b.CanDoHaptics = i_Feedback;
        return b;
    };
    QuarrixSDKSlim::ExtendedButton& play = button("Play", true);
    QuarrixSDKSlim::ExtendedButton& surface = button("Input", false);
    QuarrixSDKSlim::ExtendedButton& off = button("Off", true);
    off.SetInteractable(false);
    m_Scene->createObject("Clicks").addComponent<glidepath::ButtonClickSounds>();
    // The scene was started in launch, before these objects were added, so a frame is run between
    // adding them and the first tap.
    m_Scene->frame(0.02);

    // The event is passed straight to each button's handler, so no pointer position or hit test
    // plays a part.
    const engine::PointerEventData tap{};
    surface.onPointerClick(tap);
    off.onPointerClick(tap);
    EXPECT_TRUE(names(*manager.SFXUIAudioSource).empty()) << "no click for steering or a dead button";
    play.onPointerClick(tap);
    EXPECT_EQ(names(*manager.SFXUIAudioSource), std::vector<std::string>{"click"});
    EXPECT_TRUE(names(*manager.SFXGameAudioSource).empty()) << "interface sounds use their own player";
    // Lets the click run out, so that the next list contains only the sounds of the screens.
    render(0.2);

    glidepath::MenuManager& menus = m_Scene->createObject("Menus").addComponent<glidepath::MenuManager>();
    auto& screen =
        m_Scene->createObject("Screen").addComponent<QuarrixSDKSlim::MenuManagerV1::MenuScreenBase>();
    menus.OnMenu_ScreenOpenStart(screen);
    EXPECT_EQ(names(*manager.SFXUIAudioSource), std::vector<std::string>{"screen_open"});
    // Nothing is rendered between opening and closing, so both clips are still sounding and the
    // list shows them in the order they were played.
    menus.OnMenu_ScreenCloseStart(screen);
    EXPECT_EQ(names(*manager.SFXUIAudioSource), (std::vector<std::string>{"screen_open", "screen_close"}));
}

} // namespace

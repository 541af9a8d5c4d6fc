/*
 * Checks which clip follows each event of a flight, and how the engine drone follows speed and
 * plane state. The tests act on the plane or raise a game event, run frames where the sound
 * depends on them, and read the clip names from the game player. Sound time and game time are
 * separate: frame() advances the world, while rendering the loopback device plays clips to their
 * end. quiet() does both between checks, so that one clip is not mistaken for the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../../plane/PlaneWorld.h"
#include "core/GameManagerBase.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "plane/PlaneEngineSound.h"
#include "ui/sound/GameEventSounds.h"
#include "ui/sound/SoundManager.h"

namespace glidepath::testing {

namespace {

// Play-on-awake is switched off so that a source sounds only when the code under test plays it.
// The scene owns the returned component.
engine::AudioSource& player(engine::Scene& i_Scene, engine::GameObject& i_Parent, const char* i_Name) {
    auto& source = i_Scene.createObject(i_Name, &i_Parent).addComponent<engine::AudioSource>();
    source.setPlayOnAwake(false);
    return source;
}

// The flight world with the game's sound manager, its event listener and the engine drone,
// mixing into a loopback device.
class GameSoundsTest : public PlaneWorld {
  protected:
    void SetUp() override {
        PlaneWorld::SetUp();
        // The device is opened before launch creates the audio sources, and TearDown closes it
        // only after the world is gone, so the sources have a device for their whole life.
        engine::AudioDevice::openLoopback();
        launch([this](engine::Scene& s) {
            engine::GameObject& root = s.createObject("SoundManager");
            m_Sound = &root.addComponent<SoundManager>();
            m_Sound->MusicSource = player(s, root, "Music");
            m_Sound->SFXGameAudioSource = player(s, root, "SFX Game");
            m_Sound->SFXUIAudioSource = player(s, root, "SFX UI");
            m_Sound->TakeOffSFX = engine::ClipSynth::whoosh();
            m_Sound->GearSFX = engine::ClipSynth::gear();
            m_Sound->BoostSFX = engine::ClipSynth::boost();
            m_Sound->RefuelStartSFX = engine::ClipSynth::refuelStart();
            m_Sound->RefuelStopSFX = engine::ClipSynth::refuelStop();
            m_Sound->CrashSFX = engine::ClipSynth::explosion();
            m_Sound->LevelCompletedSFX = engine::ClipSynth::success();
            m_Sound->LevelFailedSFX = engine::ClipSynth::failure();
            root.addComponent<GameEventSounds>();
            m_Engine = &s.createObject("Engine", &root).addComponent<PlaneEngineSound>();
            engine::AudioSource& drone = m_Engine->gameObject().addComponent<engine::AudioSource>();
            // The drone test still expects this source to be playing, so the start has to come
            // from the game code and not from the source itself.
            drone.setPlayOnAwake(false);
            drone.setClip(engine::ClipSynth::engineDrone());
            m_Engine->m_Source = drone;
        });
    }
    void TearDown() override {
        PlaneWorld::TearDown();
        engine::AudioDevice::close();
    }

    // The clips sounding on the game player, by name.
    std::vector<std::string> sounding() const {
        std::vector<std::string> names;
        for (const engine::AudioClipPtr& clip : m_Sound->SFXGameAudioSource->playingOneShots())
            names.push_back(clip->name());
        return names;
    }
    // Adds up the manager's play counts over all clip names. Unlike sounding(), the total does not
    // depend on a clip still being audible, so it can show that nothing was played over several
    // frames.
    int handedOut() const {
        int n = 0;
        for (const auto& [name, count] : m_Sound->PlayCounts())
            n += count;
        return n;
    }
    // Long enough for every clip played so far to end.
    void quiet() {
        // Three seconds of samples at the default rate. If a clip were still sounding afterwards,
        // the next comparison of names would list it as well and fail.
        engine::AudioDevice::current().render(3 * engine::AudioDevice::kDefaultSampleRate);
        frame();
    }

    SoundManager* m_Sound = nullptr;
    PlaneEngineSound* m_Engine = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(GameSoundsTest, EachChangeOfThePlaneSoundsItsClip) {
    startLevel();
    EXPECT_EQ(sounding(), Names{}) << "starting the level is the button's click, not the plane's";

    m_Plane->PlaneLiftOff();
    frame();
    EXPECT_EQ(sounding(), (Names{"whoosh", "gear"})) << "take-off, and the legs folding";
    quiet();

    // One action on the plane and the single clip it should cause. The lambdas capture nothing, so
    // they convert to plain function pointers.
    struct Step {
        const char* what;
        void (*act)(PlaneMovement&);
        const char* clip;
    };
    // The order matters because the plane carries its state from one step to the next: it must
    // dock before it can leave the tanker, and the crash comes last.
    const Step steps[] = {
        {"a boost", [](PlaneMovement& p) { p.ApplyBoost(); }, "boost"},
        {"docking", [](PlaneMovement& p) { p.EnterFuelPlane(30.0f); }, "refuel_start"},
        {"leaving the tanker", [](PlaneMovement& p) { p.ExitFuelPlane(); }, "refuel_stop"},
        {"a crash", [](PlaneMovement& p) { p.PlaneCrashed(); }, "explosion"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(*m_Plane);
        frame();
        EXPECT_EQ(sounding(), (Names{step.clip}));
        quiet();
    }
}

TEST_F(GameSoundsTest, LevelResultsSoundTheirJinglesAndAResetIsSilent) {
    // The event is raised directly and its jingle is expected at once, with no frame in between;
    // the plane's changes above are checked after a frame.
    QuarrixSDKSlim::GameManagerBase::OnLevelCompleted.raise();
    EXPECT_EQ(sounding(), (Names{"success"}));
    quiet();
    QuarrixSDKSlim::GameManagerBase::OnLevelFailedNoContinue.raise();
    EXPECT_EQ(sounding(), (Names{"failure"}));
    quiet();

    flyAt(40.0f);
    m_Plane->EnterFuelPlane(30.0f);
    frame();
    quiet();
    // Taken after the docking sounds have been counted, so that any increase can come only from
    // the reset.
    const int before = handedOut();
    // The reset puts the plane back on the runway: legs down, out of the tanker's zone.
    loop().ResetGame();
    // Several frames run so that a sound triggered late by the changed gear or fuel zone would
    // still be counted.
    frame(3);
    EXPECT_EQ(handedOut(), before);
}

TEST_F(GameSoundsTest, TheDroneRisesWithSpeedAndDiesWithTheEngine) {
    float last = 0.0f;
    // Starting from zero, the strict comparison demands an audible pitch even at standstill. It
    // also means the cap may not be reached before 90: if 60 already gave k_MaxPitch, the last
    // step could not rise.
    for (float speed : {0.0f, 20.0f, 40.0f, 60.0f, 90.0f}) {
        const float pitch = PlaneEngineSound::PitchFor(speed, k_MaxSpeed);
        EXPECT_GT(pitch, last) << "at speed " << speed;
        EXPECT_LE(pitch, PlaneEngineSound::k_MaxPitch);
        last = pitch;
    }
    // The speed of 60 is kept in both calls to show that the plane's state alone silences the
    // engine, however fast it still flies.
    EXPECT_EQ(PlaneEngineSound::LoudnessFor(ePlaneState::PlaneCrashed, 60.0f, k_MaxSpeed), 0.0f);
    EXPECT_EQ(PlaneEngineSound::LoudnessFor(ePlaneState::EmptyFuel, 60.0f, k_MaxSpeed), 0.0f);

    // In the running world the source follows, eased over a few frames.
    engine::AudioSource& drone = *m_Engine->m_Source;
    EXPECT_TRUE(drone.isPlaying());
    flyAt(20.0f);
    // A hundred frames let the easing settle. The expected pitch is worked out from the plane's
    // speed at that moment, which need not be exactly 20 any more.
    frame(100);
    const float slow = drone.pitch();
    EXPECT_NEAR(slow, PlaneEngineSound::PitchFor(m_Plane->CurrentPlaneSpeed(), k_MaxSpeed), 0.01f);
    m_Plane->PlaneSpeed(60.0f);
    frame(100);
    EXPECT_GT(drone.pitch(), slow + 0.2f);
    EXPECT_GT(drone.volume(), 0.9f) << "full loudness at cruising speed";
    m_Plane->PlaneCrashed();
    frame(100);
    // The volume is eased down, so the check asks for nearly zero, not exactly zero.
    EXPECT_LT(drone.volume(), 0.01f);
}

} // namespace

} // namespace glidepath::testing

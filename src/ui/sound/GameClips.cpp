#include "ui/sound/GameClips.h"

#include <future>

#include "engine/audio/ClipSynth.h"
#include "ui/sound/SoundManager.h"

namespace glidepath {

namespace {

GameClips synthesise() {
    using engine::AudioClip;
    using engine::ClipSynth;
    // A headless run keeps only the clips' lengths and peaks: it mixes nothing, and the two loops,
    // whose lengths and peaks are known beforehand, are not synthesised at all.
    GameClips c;
    // Elsewhere the music loop is most of the work: another thread makes it while this one makes
    // the rest (the synthesiser keeps no state, so the samples come out the same).
    std::future<engine::AudioClipPtr> music;
    if (!AudioClip::keepsOnlyMeasures())
        music = std::async(std::launch::async | std::launch::deferred, &ClipSynth::musicLoop);
    c.drone = ClipSynth::promisedEngineDrone();
    c.click = AudioClip::remakable(&ClipSynth::click);
    c.coinLand = AudioClip::remakable(&ClipSynth::coinLand);
    c.pickup = AudioClip::remakable(&ClipSynth::pickup);
    c.boost = AudioClip::remakable(&ClipSynth::boost);
    c.refuelStart = AudioClip::remakable(&ClipSynth::refuelStart);
    c.refuelStop = AudioClip::remakable(&ClipSynth::refuelStop);
    c.gear = AudioClip::remakable(&ClipSynth::gear);
    c.takeOff = AudioClip::remakable(&ClipSynth::whoosh);
    c.touchDown = AudioClip::remakable(&ClipSynth::touchDown);
    c.crash = AudioClip::remakable(&ClipSynth::explosion);
    c.fuelEmpty = AudioClip::remakable(&ClipSynth::fuelWarning);
    c.completed = AudioClip::remakable(&ClipSynth::success);
    c.failed = AudioClip::remakable(&ClipSynth::failure);
    c.screenOpen = AudioClip::remakable(&ClipSynth::screenOpen);
    c.screenClose = AudioClip::remakable(&ClipSynth::screenClose);
    c.music = music.valid() ? music.get() : ClipSynth::promisedMusicLoop();
    return c;
}

} // namespace

const GameClips& GameClips::Synthesised() {
    static const GameClips clips = synthesise();
    return clips;
}

void GameClips::AssignTo(SoundManager& i_Sound) const {
    i_Sound.UIClickSFX = click;
    i_Sound.CoinLandSFX = coinLand;
    i_Sound.PickupSFX = pickup;
    i_Sound.BoostSFX = boost;
    i_Sound.RefuelStartSFX = refuelStart;
    i_Sound.RefuelStopSFX = refuelStop;
    i_Sound.GearSFX = gear;
    i_Sound.TakeOffSFX = takeOff;
    i_Sound.TouchDownSFX = touchDown;
    i_Sound.CrashSFX = crash;
    i_Sound.FuelEmptySFX = fuelEmpty;
    i_Sound.LevelCompletedSFX = completed;
    i_Sound.LevelFailedSFX = failed;
    i_Sound.ScreenOpenSFX = screenOpen;
    i_Sound.ScreenCloseSFX = screenClose;
}

std::vector<engine::AudioClipPtr> GameClips::All() const {
    return {music,   drone,     click, coinLand,  pickup,    boost,  refuelStart, refuelStop, gear,
            takeOff, touchDown, crash, fuelEmpty, completed, failed, screenOpen,  screenClose};
}

} // namespace glidepath

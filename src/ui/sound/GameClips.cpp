#include "ui/sound/GameClips.h"

#include <future>

#include "engine/audio/ClipSynth.h"
#include "ui/sound/SoundManager.h"

namespace glidepath {

namespace {

GameClips synthesise() {
    using engine::AudioClip;
    using engine::ClipSynth;
    // A headless run keeps only the clips' lengths and peaks: it mixes nothing. The two loops, whose
    // lengths and peaks are known beforehand, are not synthesised at all, and a one-shot only when
    // the headroom of the mix needs a peak its score does not fix.
    GameClips c;
    // Elsewhere the music loop is most of the work: another thread makes it while this one makes
    // the rest (the synthesiser keeps no state, so the samples come out the same).
    std::future<engine::AudioClipPtr> music;
    if (!AudioClip::keepsOnlyMeasures())
        music = std::async(std::launch::async | std::launch::deferred, &ClipSynth::musicLoop);
    c.drone = ClipSynth::promisedEngineDrone();
    c.click = ClipSynth::promised(&ClipSynth::click);
    c.coinLand = ClipSynth::promised(&ClipSynth::coinLand);
    c.pickup = ClipSynth::promised(&ClipSynth::pickup);
    c.boost = ClipSynth::promised(&ClipSynth::boost);
    c.refuelStart = ClipSynth::promised(&ClipSynth::refuelStart);
    c.refuelStop = ClipSynth::promised(&ClipSynth::refuelStop);
    c.gear = ClipSynth::promised(&ClipSynth::gear);
    c.takeOff = ClipSynth::promised(&ClipSynth::whoosh);
    c.touchDown = ClipSynth::promised(&ClipSynth::touchDown);
    c.crash = ClipSynth::promised(&ClipSynth::explosion);
    c.fuelEmpty = ClipSynth::promised(&ClipSynth::fuelWarning);
    c.completed = ClipSynth::promised(&ClipSynth::success);
    c.failed = ClipSynth::promised(&ClipSynth::failure);
    c.screenOpen = ClipSynth::promised(&ClipSynth::screenOpen);
    c.screenClose = ClipSynth::promised(&ClipSynth::screenClose);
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

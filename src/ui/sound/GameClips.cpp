#include "ui/sound/GameClips.h"

#include "engine/audio/ClipSynth.h"
#include "ui/sound/SoundManager.h"

namespace glidepath {

namespace {

GameClips synthesise() {
    using engine::ClipSynth;
    GameClips c;
    c.music = ClipSynth::musicLoop();
    c.drone = ClipSynth::engineDrone();
    c.click = ClipSynth::click();
    c.coinLand = ClipSynth::coinLand();
    c.pickup = ClipSynth::pickup();
    c.boost = ClipSynth::boost();
    c.refuelStart = ClipSynth::refuelStart();
    c.refuelStop = ClipSynth::refuelStop();
    c.gear = ClipSynth::gear();
    c.takeOff = ClipSynth::whoosh();
    c.touchDown = ClipSynth::touchDown();
    c.crash = ClipSynth::explosion();
    c.fuelEmpty = ClipSynth::fuelWarning();
    c.completed = ClipSynth::success();
    c.failed = ClipSynth::failure();
    c.screenOpen = ClipSynth::screenOpen();
    c.screenClose = ClipSynth::screenClose();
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

#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"

namespace glidepath {

class SoundManager;

// Every clip the game plays, synthesised once per process: each scene built after the first
// shares the same clips.
struct GameClips {
    engine::AudioClipPtr music, drone, click, coinLand, pickup, boost, refuelStart, refuelStop, gear, takeOff,
        touchDown, crash, fuelEmpty, completed, failed, screenOpen, screenClose;

    static const GameClips& Synthesised();
    // Gives the sound manager its click and its event clips (not the music or the drone, which
    // go to their players).
    void AssignTo(SoundManager& i_Sound) const;
    std::vector<engine::AudioClipPtr> All() const;
};

} // namespace glidepath

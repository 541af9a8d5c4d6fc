#pragma once

#include "engine/audio/AudioClip.h"

namespace engine {

// The game's sounds, synthesised in code at start-up: no sound files are needed. Every call
// builds the same samples. One-shots start and end at silence; the loops (drone, music) are
// whole periods, so they repeat without a click.
class ClipSynth {
  public:
    static constexpr int kSampleRate = 44100;

    // One second of a propeller hum for a looping source; follow the speed with its pitch.
    static AudioClipPtr engineDrone();
    // Air rushing past: band-passed noise sweeping up and back down.
    static AudioClipPtr whoosh();
    // Two short bright tones, the second a fourth above the first.
    static AudioClipPtr coin();
    // A noise burst darkening as it decays, over a low thump.
    static AudioClipPtr explosion();
    // A short soft tick for buttons.
    static AudioClipPtr click();
    // A rising major arpeggio.
    static AudioClipPtr success();
    // Three falling tones, the last one sagging.
    static AudioClipPtr failure();
    // Four bars at 120 beats per minute: a melody over a bass line and a light off-beat tick.
    static AudioClipPtr musicLoop();
};

} // namespace engine

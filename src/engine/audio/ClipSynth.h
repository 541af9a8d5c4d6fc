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
    // A bright rising three-note sparkle over a little shimmer: something picked up.
    static AudioClipPtr pickup();
    // A rush of air sweeping up with a rising tone under it: a burst of speed.
    static AudioClipPtr boost();
    // A soft clunk, then a tone gliding up: a hose locking on and fuel starting to flow.
    static AudioClipPtr refuelStart();
    // A short hiss and a tone gliding down: the hose letting go.
    static AudioClipPtr refuelStop();
    // A motor whirring for a moment, then the clunk of the legs locking.
    static AudioClipPtr gear();
    // A tyre chirp over a heavy thump: wheels meeting the runway.
    static AudioClipPtr touchDown();
    // A tiny bright tink, light enough to repeat for every coin of a shower.
    static AudioClipPtr coinLand();
    // Two low soft beeps: the tank has run dry.
    static AudioClipPtr fuelWarning();
    // A short airy swish going up (a panel appearing) or down (going away).
    static AudioClipPtr screenOpen();
    static AudioClipPtr screenClose();
    // Sixteen bars at 120 beats per minute: a melody over a bass line, a soft pad, a light kick
    // and an off-beat tick.
    static AudioClipPtr musicLoop();
    // The two loops as AudioClip::promised: their scores fix their lengths and peaks, so where
    // nothing reads samples (a headless run's clock device) they are synthesised only if asked.
    static AudioClipPtr promisedEngineDrone();
    static AudioClipPtr promisedMusicLoop();
    // A one-shot of the above (`make`) as AudioClip::measuredOnDemand: its score fixes its length
    // and mostly its peak, so where nothing reads samples it is synthesised only when the mixer's
    // headroom needs a peak the score does not give. Anything else is AudioClip::remakable.
    static AudioClipPtr promised(AudioClipPtr (*make)());
};

} // namespace engine

#pragma once

#include "engine/core/Component.h"

namespace engine {

// The ears of the scene. Sounds are 2D, so where the listener sits does not matter; what it
// holds is the mix-wide volume and pause, which belong to the process-wide audio device and
// so outlive any one listener. Attaching a listener opens the sound output when the scene
// wakes, so the first sound played does not wait for the device.
class AudioListener : public Cloneable<AudioListener, Component> {
  public:
    // Gain over everything, clamped to [0, 1].
    static void setVolume(float volume);
    static float volume();
    // Freezes every playing sound where it is; sources keep reading as playing.
    static void setPause(bool paused);
    static bool pause();

  protected:
    void awake() override;
};

} // namespace engine

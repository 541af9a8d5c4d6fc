/*
 * Forwards the static volume and pause calls to the current audio device and keeps no copy, so
 * every listener reads and changes the same state.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioDevice.h"

namespace engine {

void AudioListener::setVolume(float volume) {
    AudioDevice::current().setMasterVolume(volume);
}

float AudioListener::volume() {
    return AudioDevice::current().masterVolume();
}

void AudioListener::setPause(bool paused) {
    AudioDevice::current().setPaused(paused);
}

bool AudioListener::pause() {
    return AudioDevice::current().paused();
}

void AudioListener::awake() {
    AudioDevice::current();
}

} // namespace engine

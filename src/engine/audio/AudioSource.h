#pragma once

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Behaviour.h"

namespace engine {

// Plays a clip on the process-wide audio device. Settings may change at any time and apply
// to what is sounding. playOneShot layers extra sounds on the same source: they follow its
// volume, pitch and mute, and stop with it. Disabling or destroying the source stops all of it.
// On a device that cannot play ("none") every call is a harmless no-op and nothing plays.
class AudioSource : public Cloneable<AudioSource, Behaviour> {
  public:
    AudioSource() = default;
    // A copy takes the settings, never the sounds playing on the original.
    AudioSource(const AudioSource& other);
    AudioSource& operator=(const AudioSource&) = delete;
    ~AudioSource() override;

    const AudioClipPtr& clip() const { return m_clip; }
    // A new clip stops the old one; the next play() starts the new one from the beginning.
    void setClip(AudioClipPtr clip);
    float volume() const { return m_volume; }
    void setVolume(float volume); // clamped to [0, 1]
    float pitch() const { return m_pitch; }
    void setPitch(float pitch); // playback speed: 2 is an octave up and twice as fast
    bool loop() const { return m_loop; }
    void setLoop(bool loop);
    // A muted source keeps playing (and reads as playing) but is not heard.
    bool mute() const { return m_mute; }
    void setMute(bool mute);
    // Play the clip whenever the source becomes enabled in an active object.
    bool playOnAwake() const { return m_playOnAwake; }
    void setPlayOnAwake(bool playOnAwake) { m_playOnAwake = playOnAwake; }

    // Starts the clip from the beginning (or from the time set while stopped).
    void play();
    // Stops the clip and every one-shot.
    void stop();
    // Holds the clip where it is; unPause carries on from there. One-shots are not held.
    void pause();
    void unPause();
    // Plays clip once on top of whatever this source plays, at volume × volumeScale.
    void playOneShot(AudioClipPtr clip, float volumeScale = 1.0f);

    // Headroom: the remaining peaks of everything the source sounds (its clip and one-shots,
    // each × its volume scale, before the volume) add up to at most this. A one-shot that
    // would go over it plays quieter, just filling what is left, and is skipped when nearly
    // nothing is. Sources whose limits add up to under 1 can never clip the mix together.
    float peakLimit() const { return m_peakLimit; }
    void setPeakLimit(float peak) { m_peakLimit = std::max(0.0f, peak); }
    // The loudest the source can still get from what it is sounding now, in the same units.
    float soundingPeak() const;
    // Never below soundingPeak(), and it synthesises no clip kept only by its measures
    // (AudioClip::peakBoundFrom).
    float soundingPeakBound() const;
    // The clips of the one-shots still sounding, oldest first.
    std::vector<AudioClipPtr> playingOneShots() const;

    // The clip or any one-shot is sounding (muted counts); false once a non-looping clip ended.
    bool isPlaying() const;
    // Playback position in the clip, in seconds.
    float time() const;
    void setTime(float seconds);

  protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;

  private:
    float soundingPeakOf(bool bound) const;
    struct OneShot {
        VoiceId voice;
        AudioClipPtr clip; // keeps the upload alive while it sounds
        float volumeScale;
    };

    // The device for calls that play; null when it cannot play anything.
    AudioDevice* playingDevice() const;
    VoiceId mainVoice();
    void applyGain();
    void dropFinishedOneShots();
    void releaseVoices();

    AudioClipPtr m_clip;
    float m_volume = 1;
    float m_pitch = 1;
    bool m_loop = false;
    bool m_mute = false;
    bool m_playOnAwake = true;
    float m_peakLimit = std::numeric_limits<float>::infinity();
    float m_startTime = 0; // where play() starts, set by setTime while stopped
    VoiceId m_voice = 0;
    std::vector<OneShot> m_oneShots;
};

} // namespace engine

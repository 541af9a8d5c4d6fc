/*
 * Keeps a source's settings and turns them into device voices: one main voice for the clip, made
 * by the first play(), and one further voice per one-shot. Setters store the value first and then
 * push it to the voices, so a setting made before any voice exists is picked up when one is
 * created. Calls that start sound go through playingDevice(); the others ask existing() and skip
 * the device work when it is null. One-shot voices are given back by update(), by stop(), by the
 * next playOneShot() or on release.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

namespace engine {

// m_startTime, m_voice and m_oneShots are left at their defaults. Copied voice ids would have two
// owners, and destroying either source would silence the other.
AudioSource::AudioSource(const AudioSource& other)
    : Cloneable<AudioSource, Behaviour>(other), m_clip(other.m_clip), m_volume(other.m_volume),
      m_pitch(other.m_pitch), m_loop(other.m_loop), m_mute(other.m_mute), m_playOnAwake(other.m_playOnAwake),
      m_peakLimit(other.m_peakLimit) {}

AudioSource::~AudioSource() {
    releaseVoices();
}

AudioDevice* AudioSource::playingDevice() const {
    AudioDevice& device = AudioDevice::current();
    return device.isOpen() ? &device : nullptr;
}

VoiceId AudioSource::mainVoice() {
    AudioDevice* device = playingDevice();
    if (!device) return 0;
    // A new voice knows none of the settings, so all of them are sent again here. Later play()
    // calls reuse the voice for as long as the device owns it.
    if (!device->ownsVoice(m_voice)) {
        m_voice = device->createVoice();
        device->setVoiceClip(m_voice, m_clip.get());
        device->setVoiceLooping(m_voice, m_loop);
        device->setVoicePitch(m_voice, m_pitch);
        applyGain();
    }
    return m_voice;
}

void AudioSource::applyGain() {
    AudioDevice* device = AudioDevice::existing();
    if (!device) return;
    // Muting sends a gain of 0 but leaves m_volume alone, so unmuting restores it. With volume
    // 0.5, a one-shot scaled by 0.4 gets 0.2.
    const float gain = m_mute ? 0.0f : m_volume;
    device->setVoiceGain(m_voice, gain);
    for (const OneShot& shot : m_oneShots)
        device->setVoiceGain(shot.voice, gain * shot.volumeScale);
}

void AudioSource::setClip(AudioClipPtr clip) {
    // Setting the same clip again returns early, so it neither interrupts playback nor loses a
    // stored start time.
    if (clip == m_clip) return;
    m_clip = std::move(clip);
    m_startTime = 0;
    if (AudioDevice* device = AudioDevice::existing()) device->setVoiceClip(m_voice, m_clip.get());
}

void AudioSource::setVolume(float volume) {
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    applyGain();
}

void AudioSource::setPitch(float pitch) {
    m_pitch = pitch;
    AudioDevice* device = AudioDevice::existing();
    if (!device) return;
    device->setVoicePitch(m_voice, m_pitch);
    for (const OneShot& shot : m_oneShots)
        device->setVoicePitch(shot.voice, m_pitch);
}

void AudioSource::setLoop(bool loop) {
    m_loop = loop;
    if (AudioDevice* device = AudioDevice::existing()) device->setVoiceLooping(m_voice, m_loop);
}

void AudioSource::setMute(bool mute) {
    m_mute = mute;
    applyGain();
}

void AudioSource::play() {
    if (!m_clip) return;
    VoiceId voice = mainVoice();
    // A nonzero voice came from an open device, which is why existing() is dereferenced below
    // without a check.
    if (!voice) return;
    AudioDevice& device = *AudioDevice::existing();
    device.stopVoice(voice); // a playing clip restarts
    device.playVoice(voice);
    // The stored time serves one play() only; clearing it afterwards makes the next one start at
    // 0.
    if (m_startTime > 0) device.setVoiceTime(voice, m_startTime);
    m_startTime = 0;
}

void AudioSource::stop() {
    AudioDevice* device = AudioDevice::existing();
    if (!device) return;
    // The main voice is stopped but kept for the next play(), while one-shot voices are destroyed
    // because each serves a single sound.
    device->stopVoice(m_voice);
    for (const OneShot& shot : m_oneShots)
        device->destroyVoice(shot.voice);
    m_oneShots.clear();
}

void AudioSource::pause() {
    if (AudioDevice* device = AudioDevice::existing()) device->pauseVoice(m_voice);
}

void AudioSource::unPause() {
    AudioDevice* device = AudioDevice::existing();
    // Only a paused voice resumes, so unPause() cannot start a stopped clip or restart a finished
    // one.
    if (device && device->voiceState(m_voice) == VoiceState::Paused) device->playVoice(m_voice);
}

void AudioSource::playOneShot(AudioClipPtr clip, float volumeScale) {
    if (!clip || clip->sampleCount() == 0) return;
    AudioDevice* device = playingDevice();
    if (!device) return;
    dropFinishedOneShots();
    volumeScale = std::max(0.0f, volumeScale);
    const float wanted = clip->peak() * volumeScale;
    // Where even the bound leaves room the exact sum would too (rounding keeps the order of sums),
    // so a clip kept by its measures is synthesised only when its peaks decide.
    const float room = wanted > m_peakLimit - soundingPeakBound() ? m_peakLimit - soundingPeak() : wanted;
    // With a limit of 1, 0.7 already sounding and 0.6 wanted, room is 0.3 and the scale is halved.
    // With 0.95 sounding, room is 0.05, under the 0.06 threshold, and the sound is skipped. A
    // negative room also returns there, so the division never sees a wanted of 0. The default
    // infinite limit leaves the scale unchanged.
    if (wanted > room) {
        // A sound squeezed to under a tenth of its level would only be noise in the mix.
        if (room < 0.1f * wanted) return;
        volumeScale *= room / wanted;
    }
    VoiceId voice = device->createVoice();
    if (!voice) return;
    device->setVoiceClip(voice, clip.get());
    device->setVoicePitch(voice, m_pitch);
    m_oneShots.push_back({voice, std::move(clip), volumeScale});
    // Runs after the push so that the new entry is included, and before playVoice() so that the
    // sound starts at its proper gain.
    applyGain();
    device->playVoice(voice);
}

bool AudioSource::isPlaying() const {
    AudioDevice* device = AudioDevice::existing();
    if (!device) return false;
    if (device->voiceState(m_voice) == VoiceState::Playing) return true;
    return std::any_of(m_oneShots.begin(), m_oneShots.end(), [&](const OneShot& shot) {
        return device->voiceState(shot.voice) == VoiceState::Playing;
    });
}

// A voice's position is where mixing has got to, and the clip's remaining peak is taken from
// the start of that position's block, so it is never below what is still to come.
float AudioSource::soundingPeak() const {
    return soundingPeakOf(false);
}

float AudioSource::soundingPeakBound() const {
    return soundingPeakOf(true);
}

float AudioSource::soundingPeakOf(bool bound) const {
    AudioDevice* device = AudioDevice::existing();
    if (!device) return 0;
    auto remaining = [&](VoiceId voice, const AudioClip& clip, bool looping) {
        // Only stopped voices count as nothing: a paused clip can resume, so its remaining peak
        // still takes up headroom.
        if (device->voiceState(voice) == VoiceState::Stopped) return 0.0f;
        // A loop comes round to its loudest sample again, so its position does not lower the peak.
        if (looping) return clip.peak();
        const float at = device->voiceTime(voice);
        return bound ? clip.peakBoundFrom(at) : clip.peakFrom(at);
    };
    // Volume and mute are left out of the sum. A clip with 0.5 remaining plus a one-shot with 0.8
    // remaining at scale 0.25 gives 0.7.
    float sum = m_clip ? remaining(m_voice, *m_clip, m_loop) : 0.0f;
    for (const OneShot& shot : m_oneShots)
        sum += remaining(shot.voice, *shot.clip, false) * shot.volumeScale;
    return sum;
}

std::vector<AudioClipPtr> AudioSource::playingOneShots() const {
    std::vector<AudioClipPtr> clips;
    AudioDevice* device = AudioDevice::existing();
    if (!device) return clips;
    // New one-shots are appended and erasing keeps the order, so the result runs from oldest to
    // newest.
    for (const OneShot& shot : m_oneShots)
        if (device->voiceState(shot.voice) == VoiceState::Playing) clips.push_back(shot.clip);
    return clips;
}

float AudioSource::time() const {
    AudioDevice* device = AudioDevice::existing();
    if (device && device->voiceState(m_voice) != VoiceState::Stopped) return device->voiceTime(m_voice);
    // Once a clip has ended this reads 0, since play() cleared the field, unless setTime() has
    // stored a new start since.
    return m_startTime;
}

void AudioSource::setTime(float seconds) {
    seconds = std::max(0.0f, seconds);
    AudioDevice* device = AudioDevice::existing();
    // A playing or paused voice moves at once; otherwise the time waits in m_startTime for play().
    if (device && device->voiceState(m_voice) != VoiceState::Stopped)
        device->setVoiceTime(m_voice, seconds);
    else
        m_startTime = seconds;
}

void AudioSource::onEnable() {
    if (m_playOnAwake) play();
}

void AudioSource::onDisable() {
    releaseVoices();
}

void AudioSource::onDestroy() {
    releaseVoices();
}

// Finished one-shots give their voice back, so a source fired every frame stays small.
void AudioSource::update() {
    dropFinishedOneShots();
}

void AudioSource::dropFinishedOneShots() {
    AudioDevice* device = AudioDevice::existing();
    if (!device) return;
    std::erase_if(m_oneShots, [&](const OneShot& shot) {
        // The predicate also gives the voice back, just before its entry is erased, so no
        // destroyed id stays in the list.
        if (device->voiceState(shot.voice) == VoiceState::Playing) return false;
        device->destroyVoice(shot.voice);
        return true;
    });
}

void AudioSource::releaseVoices() {
    if (AudioDevice* device = AudioDevice::existing()) {
        // Voices go before the list is cleared, because its entries keep the clips alive while
        // they sound.
        device->destroyVoice(m_voice);
        for (const OneShot& shot : m_oneShots)
            device->destroyVoice(shot.voice);
    }
    // Resetting the id and the list lets onDisable(), onDestroy() and the destructor run in turn
    // without giving back the same voice twice.
    m_voice = 0;
    m_oneShots.clear();
}

} // namespace engine

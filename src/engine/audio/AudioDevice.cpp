/*
 * Runs the one process-wide sound output on top of OpenAL Soft, or on a plain clock that only
 * keeps time. Opening a device closes the previous one, builds the new one and installs it as
 * current; a failed open still installs a device, one that creates no voices. Callers hold voice
 * ids that carry the device's generation, and the voice methods first look an id up among the
 * clock voices and then among the OpenAL sources, ignoring it when neither knows it. A clip is
 * uploaded to a buffer when first attached to a voice, and the buffer stays until the clip is
 * released or the device closes. The set m_held ties the device-wide pause to the per-voice calls:
 * it lists the voices that must start again on resume.
 */
#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// A raw pointer on purpose: clips held in statics may be released after any static owner
// would have been destroyed at exit, and the device must still be there (or plainly null).
AudioDevice* s_current = nullptr;
// Raised by install for every device and stored in the upper half of its voice ids, so ids from a
// closed device no longer match.
std::uint32_t s_generation = 0;
bool s_onlyNullDriver = false;

constexpr const char* kSilentNotice = "no audio device, sound is silent";
// As many voices as OpenAL Soft gives a context, so a clock device runs out where a mixer would.
constexpr std::size_t kClockVoices = 256;

// The header stores the OpenAL handles as void pointers; this and alcContext turn them back into
// their real types.
ALCdevice* alcDevice(void* p) {
    return static_cast<ALCdevice*>(p);
}
ALCcontext* alcContext(void* p) {
    return static_cast<ALCcontext*>(p);
}

// Looks only for signs of a server, the variable or the socket file, without connecting. The error
// code makes a failed file check read as false instead of throwing.
bool pulseServerReachable() {
    if (std::getenv("PULSE_SERVER")) return true;
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    return runtimeDir && std::filesystem::exists(std::filesystem::path(runtimeDir) / "pulse" / "native", ec);
}

// ALSA names a playback node like pcmC0D0p and a capture node like pcmC0D0c, so the last letter
// decides. When /dev/snd cannot be opened the loop has no entries and the answer is false.
bool alsaPlaybackPresent() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("pcmC", 0) == 0 && name.back() == 'p') return true;
    }
    return false;
}

// OpenAL Soft reads its environment once, on the first call into it, and then keeps the
// first back end that initialises even when its device later fails to open. So the driver
// list is decided here, from what the machine has: pulse when a server is there, ALSA when a
// playback device is, and the null output last. Without this a machine with no sound card
// gets a page of ALSA errors on stderr and no device at all. A user's own settings win.
void prepareLibrary() {
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    // The last argument 0 keeps a value the user has already set.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    if (!std::getenv("ALSOFT_DRIVERS")) {
        std::string drivers;
        if (pulseServerReachable()) drivers += "pulse,";
        if (alsaPlaybackPresent()) drivers += "alsa,";
        drivers += "null";
        setenv("ALSOFT_DRIVERS", drivers.c_str(), 1);
    }
    // The variable is set by now, by the user or just above, so the pointer is not null. Only a
    // list of exactly "null" counts here; a longer list that ends up on the null output is caught
    // by the device name in openOutput.
    s_onlyNullDriver = std::string_view(std::getenv("ALSOFT_DRIVERS")) == "null";
}

// Generation in the upper 32 bits, source in the lower: generation 3 and source 5 give
// 12884901893. Widening to VoiceId before the shift keeps the generation from being shifted out.
VoiceId makeVoice(std::uint32_t generation, ALuint source) {
    return VoiceId(generation) << 32 | source;
}

// The device's own number for a voice (an OpenAL source, or a clock voice's key).
unsigned indexOf(VoiceId voice) {
    return unsigned(voice & 0xffffffffu);
}

} // namespace

// The dereference holds even when no sound hardware opens, because openOutput installs a device in
// every case.
AudioDevice& AudioDevice::current() {
    if (!s_current) openOutput();
    return *s_current;
}

AudioDevice* AudioDevice::existing() {
    return s_current;
}

// Takes ownership of the device; close deletes it. The previous device must be closed first, or
// its pointer is lost here.
AudioDevice& AudioDevice::install(AudioDevice* device) {
    device->m_generation = ++s_generation;
    s_current = device;
    return *device;
}

void AudioDevice::close() {
    delete s_current;
    s_current = nullptr;
}

// The environment has to be prepared before the first OpenAL call, which is why prepareLibrary
// precedes alcOpenDevice. On failure the new device keeps its defaults: kind None, silent, no
// context.
AudioDevice& AudioDevice::openOutput(const char* deviceName) {
    close();
    prepareLibrary();
    auto* device = new AudioDevice;
    device->m_device = alcOpenDevice(deviceName);
    if (device->m_device && device->createContext(nullptr)) {
        device->m_kind = Kind::Output;
        const ALCchar* name = alcGetString(alcDevice(device->m_device), ALC_DEVICE_SPECIFIER);
        device->m_name = name ? name : "";
        ALCint rate = 0;
        alcGetIntegerv(alcDevice(device->m_device), ALC_FREQUENCY, 1, &rate);
        // A failed query leaves the rate at 0, and the default rate then stays.
        if (rate > 0) device->m_sampleRate = rate;
        device->m_silent = s_onlyNullDriver || device->m_name == "No Output";
    }
    if (device->m_silent) Log::notice(LogType::Warning, kSilentNotice);
    return install(device);
}

AudioDevice& AudioDevice::openLoopback(int sampleRate) {
    close();
    prepareLibrary();
    auto* device = new AudioDevice;
    auto openLoopbackDevice = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    device->m_renderSamples = alcGetProcAddress(nullptr, "alcRenderSamplesSOFT");
    // Both the extension and its two entry points are needed; if one is missing, m_device stays
    // null and the device is installed as None.
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") && openLoopbackDevice && device->m_renderSamples)
        device->m_device = openLoopbackDevice(nullptr);
    // Plain float output: no limiter or HRTF between the sources and the samples a test reads.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_MONO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 0};
    if (device->m_device && device->createContext(attributes)) {
        device->m_kind = Kind::Loopback;
        device->m_name = "loopback";
        device->m_sampleRate = sampleRate;
        device->m_silent = true;
    } else {
        Log::notice(LogType::Warning, "the audio loopback device cannot be opened");
    }
    return install(device);
}

// Makes no OpenAL call, so the context stays null and the destructor has nothing to free.
AudioDevice& AudioDevice::openClock() {
    close();
    auto* device = new AudioDevice;
    device->m_kind = Kind::Clock;
    device->m_name = "clock";
    device->m_silent = true;
    return install(device);
}

// Makes the new context current, which the al calls of the other methods depend on. On failure it
// also closes m_device and nulls it, so the caller has nothing to undo.
bool AudioDevice::createContext(const int* attributes) {
    ALCcontext* context = alcCreateContext(alcDevice(m_device), attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(alcDevice(m_device));
        m_device = nullptr;
        return false;
    }
    m_context = context;
    alDistanceModel(AL_NONE);
    // Decides whether bufferFor uploads floats as they are or converts them to 16 bits.
    m_floatBuffers = alIsExtensionPresent("AL_EXT_FLOAT32");
    return true;
}

// The order matters: sources go before buffers, since an attached buffer cannot be deleted, and
// both go while the context is still current. The context is then detached, destroyed, and its
// device closed last.
AudioDevice::~AudioDevice() {
    if (!m_context) return;
    for (auto& [source, clip] : m_voiceClips)
        alDeleteSources(1, &source);
    for (auto& [clip, buffer] : m_buffers)
        alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(alcContext(m_context));
    alcCloseDevice(alcDevice(m_device));
}

// Reads s_current directly rather than through current(), so releasing a clip with no device open
// does not open one.
void AudioDevice::releaseClip(std::uint64_t clipId) {
    if (s_current) s_current->forgetClip(clipId);
}

void AudioDevice::forgetClip(std::uint64_t clipId) {
    for (auto& [id, v] : m_clockVoices)
        if (v.clip == clipId) v = ClockVoice{};
    auto it = m_buffers.find(clipId);
    // A clip never attached here has no buffer. A clock device has none at all, so it leaves here
    // before any OpenAL call.
    if (it == m_buffers.end()) return;
    // A buffer still attached to a source cannot be deleted.
    for (auto& [source, clip] : m_voiceClips) {
        if (clip != clipId) continue;
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        // The voice itself lives on without a clip, and playVoice ignores it until setVoiceClip
        // gives it another.
        clip = 0;
    }
    alDeleteBuffers(1, &it->second);
    m_buffers.erase(it);
}

// The loopback device is mono, so one frame is one float in the result.
std::vector<float> AudioDevice::render(int frames) {
    if (m_kind != Kind::Loopback || frames <= 0) return {};
    std::vector<float> samples(std::size_t(frames), 0.0f);
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(m_renderSamples)(alcDevice(m_device), samples.data(), frames);
    return samples;
}

void AudioDevice::advance(double seconds) {
    if (m_kind == Kind::Clock && seconds > 0) {
        for (auto& [id, v] : m_clockVoices) {
            if (v.state != VoiceState::Playing) continue;
            // Time counts in seconds of the clip, so pitch 2 passes through it twice as fast.
            v.time += seconds * v.pitch;
            if (v.time < v.length) continue;
            if (v.looping) {
                // The overshoot is kept so a loop does not drift: at 1.9 s of a 2 s clip, a step
                // of 0.5 s at pitch 1 gives 2.4 and wraps to 0.4. The remainder also copes with a
                // step longer than the whole clip.
                v.time = std::fmod(v.time, v.length);
            } else {
                v.state = VoiceState::Stopped;
                v.time = 0;
            }
        }
        return;
    }
    if (m_kind != Kind::Loopback || seconds <= 0) return;
    m_pendingFrames += seconds * m_sampleRate;
    // Only whole frames can be mixed, and the rest waits for the next call. At 22050 Hz, steps of
    // 0.01 s ask for 220.5 frames each, so they mix 220 and 221 in turn.
    const int frames = int(std::floor(m_pendingFrames));
    m_pendingFrames -= frames;
    if (frames <= 0) return;
    // Mixed and dropped: the buffer is kept so a frame's mix allocates nothing.
    m_mixed.resize(std::size_t(frames));
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(m_renderSamples)(alcDevice(m_device), m_mixed.data(), frames);
}

void AudioDevice::setMasterVolume(float volume) {
    m_masterVolume = std::clamp(volume, 0.0f, 1.0f);
    if (m_context) alListenerf(AL_GAIN, m_masterVolume);
}

void AudioDevice::setPaused(bool paused) {
    // Pauses do not nest: however often it was paused, one setPaused(false) resumes.
    if (paused == m_paused) return;
    m_paused = paused;
    if (m_kind == Kind::Clock) {
        for (auto& [id, v] : m_clockVoices) {
            if (paused && v.state == VoiceState::Playing) {
                v.state = VoiceState::Paused;
                // Only voices that were playing are noted, so the resume leaves alone those paused
                // by pauseVoice.
                m_held.insert(id);
            } else if (!paused && m_held.count(id)) {
                v.state = VoiceState::Playing;
            }
        }
        if (!paused) m_held.clear();
        return;
    }
    if (!m_context) return;
    if (paused) {
        for (auto& [source, clip] : m_voiceClips) {
            ALint state = 0;
            alGetSourcei(source, AL_SOURCE_STATE, &state);
            if (state != AL_PLAYING) continue;
            alSourcePause(source);
            m_held.insert(source);
        }
    } else {
        // Playing a paused source continues from where it stood.
        for (ALuint source : m_held)
            alSourcePlay(source);
        m_held.clear();
    }
}

VoiceId AudioDevice::createVoice() {
    if (m_kind == Kind::Clock) {
        if (m_clockVoices.size() >= kClockVoices) return 0;
        // Reserves the full size once, so adding later voices does not move the list.
        if (m_clockVoices.capacity() < kClockVoices) m_clockVoices.reserve(kClockVoices);
        // Numbers count up from 1 instead of reusing a destroyed voice's number, so an old id does
        // not reach a newer voice.
        const unsigned id = m_nextClockVoice++;
        m_clockVoices.emplace_back(id, ClockVoice{});
        return makeVoice(m_generation, id);
    }
    if (!m_context) return 0;
    // Clears any earlier error, so the check below speaks only of alGenSources.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0; // out of voices: the sound is skipped
    // Relative to the listener at position zero, the source stays centred wherever the listener
    // is.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    // This entry is what makes the source known to sourceOf; 0 means no clip attached.
    m_voiceClips[source] = 0;
    return makeVoice(m_generation, source);
}

// Gives 0 for no voice, another device's voice or a destroyed one. A clock device has no entries
// in m_voiceClips, so there it gives 0 for every id.
unsigned AudioDevice::sourceOf(VoiceId voice) const {
    if (voice == 0 || std::uint32_t(voice >> 32) != m_generation) return 0;
    const ALuint source = ALuint(voice & 0xffffffffu);
    return m_voiceClips.count(source) ? source : 0;
}

// Null on a device of another kind, whose list is empty; the voice methods choose their branch by
// this. The pointer holds only until a voice is created or destroyed, as either can move entries.
const AudioDevice::ClockVoice* AudioDevice::clockVoice(VoiceId voice) const {
    if (voice == 0 || std::uint32_t(voice >> 32) != m_generation) return nullptr;
    const unsigned id = indexOf(voice);
    for (const auto& [index, v] : m_clockVoices)
        if (index == id) return &v;
    return nullptr;
}

AudioDevice::ClockVoice* AudioDevice::clockVoice(VoiceId voice) {
    return const_cast<ClockVoice*>(std::as_const(*this).clockVoice(voice));
}

bool AudioDevice::ownsVoice(VoiceId voice) const {
    return m_kind == Kind::Clock ? clockVoice(voice) != nullptr : sourceOf(voice) != 0;
}

void AudioDevice::destroyVoice(VoiceId voice) {
    if (clockVoice(voice)) {
        const unsigned id = indexOf(voice);
        // The lookup above has already found this id, so the search cannot reach the end.
        auto it = std::find_if(m_clockVoices.begin(), m_clockVoices.end(),
                               [id](const auto& entry) { return entry.first == id; });
        *it = std::move(m_clockVoices.back()); // the order of the voices means nothing
        m_clockVoices.pop_back();
        m_held.erase(indexOf(voice));
        return;
    }
    ALuint source = sourceOf(voice);
    if (!source) return;
    alSourceStop(source);
    alDeleteSources(1, &source);
    m_voiceClips.erase(source);
    m_held.erase(source);
}

// Uploads once per clip id and gives the same buffer afterwards. A failed upload returns 0 and is
// not remembered, so the next attach tries again.
unsigned AudioDevice::bufferFor(const AudioClip& clip) {
    auto it = m_buffers.find(clip.id());
    if (it != m_buffers.end()) return it->second;
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const auto& samples = clip.samples();
    if (m_floatBuffers) {
        alBufferData(buffer, AL_FORMAT_MONO_FLOAT32, samples.data(), ALsizei(samples.size() * sizeof(float)),
                     clip.sampleRate());
    } else {
        std::vector<std::int16_t> pcm(samples.size());
        std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
            // The clamp keeps a sample beyond full scale from overflowing 16 bits: 1.2 becomes
            // 32767, as 1.0 does, and 0.5 becomes 16384.
            return std::int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        });
        alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), ALsizei(pcm.size() * sizeof(std::int16_t)),
                     clip.sampleRate());
    }
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    m_buffers[clip.id()] = buffer;
    return buffer;
}

void AudioDevice::setVoiceClip(VoiceId voice, const AudioClip* clip) {
    // The fresh ClockVoice puts state and time back to stopped at 0, while pitch and looping carry
    // over. A clip of 88200 samples at 44100 Hz gets a length of 2 s; a null or empty clip gets id
    // 0 and length 0.
    if (ClockVoice* v = clockVoice(voice)) {
        m_held.erase(indexOf(voice));
        const bool playable = clip && clip->sampleCount() > 0;
        *v = ClockVoice{playable ? clip->id() : 0,
                        playable ? double(clip->sampleCount()) / clip->sampleRate() : 0.0, v->pitch,
                        v->looping};
        return;
    }
    ALuint source = sourceOf(voice);
    if (!source) return;
    // OpenAL refuses to change the buffer of a playing or paused source, so the stop comes first.
    alSourceStop(source);
    m_held.erase(source);
    const ALuint buffer = clip && clip->sampleCount() > 0 ? bufferFor(*clip) : 0;
    alSourcei(source, AL_BUFFER, ALint(buffer));
    // A failed upload is recorded as no clip, which makes playVoice skip the voice.
    m_voiceClips[source] = buffer ? clip->id() : 0;
}

void AudioDevice::setVoiceGain(VoiceId voice, float gain) {
    // Clock voices mix nothing and store no gain, so for them sourceOf gives 0 and the call has no
    // effect.
    if (ALuint source = sourceOf(voice)) alSourcef(source, AL_GAIN, std::max(0.0f, gain));
}

void AudioDevice::setVoicePitch(VoiceId voice, float pitch) {
    // OpenAL takes no zero or negative pitch; a tiny one is as close to "stopped" as it gets.
    if (ClockVoice* v = clockVoice(voice)) v->pitch = std::max(0.001f, pitch);
    if (ALuint source = sourceOf(voice)) alSourcef(source, AL_PITCH, std::max(0.001f, pitch));
}

void AudioDevice::setVoiceLooping(VoiceId voice, bool looping) {
    if (ClockVoice* v = clockVoice(voice)) v->looping = looping;
    if (ALuint source = sourceOf(voice)) alSourcei(source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
}

void AudioDevice::playVoice(VoiceId voice) {
    if (ClockVoice* v = clockVoice(voice)) {
        if (v->clip == 0) return;
        // Like a mixer's source: playing again starts over, a paused one resumes, a stopped one
        // starts where its time was set.
        if (v->state == VoiceState::Playing) v->time = 0;
        v->state = VoiceState::Playing;
        // Started during a device pause, the voice is parked in m_held: voiceState reports it as
        // playing, and setPaused(false) sets it going.
        if (m_paused) {
            v->state = VoiceState::Paused;
            m_held.insert(indexOf(voice));
        }
        return;
    }
    ALuint source = sourceOf(voice);
    if (!source || m_voiceClips[source] == 0) return;
    alSourcePlay(source);
    // The source is played first and paused at once, because pausing a source that was never
    // started would leave it unstarted.
    if (m_paused) {
        alSourcePause(source);
        m_held.insert(source);
    }
}

void AudioDevice::pauseVoice(VoiceId voice) {
    if (ClockVoice* v = clockVoice(voice)) {
        if (v->state == VoiceState::Playing) v->state = VoiceState::Paused;
        // Dropping the voice from m_held makes this pause outlast the device's own: the resume
        // will not restart it, and voiceState now reads Paused.
        m_held.erase(indexOf(voice));
        return;
    }
    ALuint source = sourceOf(voice);
    if (!source) return;
    alSourcePause(source);
    m_held.erase(source);
}

void AudioDevice::stopVoice(VoiceId voice) {
    if (ClockVoice* v = clockVoice(voice)) {
        v->state = VoiceState::Stopped;
        v->time = 0;
        m_held.erase(indexOf(voice));
        return;
    }
    ALuint source = sourceOf(voice);
    if (!source) return;
    alSourceStop(source);
    // Without this, the next resume of the device would start the stopped voice again.
    m_held.erase(source);
}

VoiceState AudioDevice::voiceState(VoiceId voice) const {
    if (const ClockVoice* v = clockVoice(voice)) {
        if (v->state == VoiceState::Paused && m_held.count(indexOf(voice))) return VoiceState::Playing;
        return v->state;
    }
    ALuint source = sourceOf(voice);
    if (!source) return VoiceState::Stopped;
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return VoiceState::Playing;
    // A paused source counts as playing only while the device's pause holds it.
    if (state == AL_PAUSED) return m_held.count(source) ? VoiceState::Playing : VoiceState::Paused;
    return VoiceState::Stopped;
}

float AudioDevice::voiceTime(VoiceId voice) const {
    if (const ClockVoice* v = clockVoice(voice)) return float(v->time);
    ALuint source = sourceOf(voice);
    if (!source) return 0;
    ALfloat seconds = 0;
    alGetSourcef(source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void AudioDevice::setVoiceTime(VoiceId voice, float seconds) {
    // A time past the clip's end is refused, as a mixer refuses it.
    if (ClockVoice* v = clockVoice(voice)) {
        // A time equal to the length is refused too, and a negative one becomes 0. For a 2 s clip,
        // 1.5 is taken, 2.0 leaves the time as it was, and -1 rewinds to the start.
        if (double(seconds) < v->length) v->time = std::max(0.0f, seconds);
        return;
    }
    if (ALuint source = sourceOf(voice)) alSourcef(source, AL_SEC_OFFSET, std::max(0.0f, seconds));
}

} // namespace engine

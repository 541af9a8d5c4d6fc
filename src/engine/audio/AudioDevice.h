#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine {

class AudioClip;

// A playing channel on the device. 0 is none; a voice of a device that has since been closed
// is recognised and ignored, so a stale id is always harmless.
using VoiceId = std::uint64_t;

enum class VoiceState { Stopped, Playing, Paused };

// The process-wide sound output. The runtime opens it once at start-up (openOutput); anything
// that plays before that opens the default output on first use. Every scene's sources mix
// into it. Tests open a loopback device instead and render the mix into a buffer.
//
// With no sound card the default output is OpenAL Soft's null back end: everything plays and
// advances in real time, nothing is heard, and one notice says so. When not even that opens,
// the device is "none": voices are never created and every call is a no-op.
// Main thread only, like the scenes whose sources use it.
class AudioDevice {
  public:
    enum class Kind { None, Output, Loopback, Clock };

    static constexpr int kDefaultSampleRate = 44100;

    // The open device; opens the default output if none is open.
    static AudioDevice& current();
    // The open device, or null: for paths that must never open one (releasing, shutting down).
    static AudioDevice* existing();
    // Replaces the current device. deviceName null is the system default; a name that does not
    // exist gives the silent "none" device (which is how tests reach that path).
    static AudioDevice& openOutput(const char* deviceName = nullptr);
    // A device that mixes only when asked (render / advance), mono float at sampleRate.
    static AudioDevice& openLoopback(int sampleRate = kDefaultSampleRate);
    // Voices that keep time and mix nothing (see above).
    static AudioDevice& openClock();
    // Closes the current device; every voice and uploaded clip goes with it.
    static void close();
    // A clip is going away: drop its upload from the current device.
    static void releaseClip(std::uint64_t clipId);

    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    Kind kind() const { return m_kind; }
    bool isOpen() const { return m_kind != Kind::None; }
    // Nothing reaches a speaker: no device, the null output, or a loopback device.
    bool isSilent() const { return m_silent; }
    // Whether voices read their clips' samples: a mixer does; the clock device and none never do.
    bool readsSamples() const { return m_kind == Kind::Output || m_kind == Kind::Loopback; }
    int sampleRate() const { return m_sampleRate; }
    const std::string& name() const { return m_name; }

    // Loopback only (otherwise empty / nothing): mixes the next frames into mono samples.
    std::vector<float> render(int frames);
    // Loopback: mixes and discards the given time, carrying the fraction of a sample over. Clock:
    // moves the playing voices on by that time. A headless run advances its device by each
    // frame's unscaled length, so sounds start and end on the simulated clock instead of the
    // wall clock.
    void advance(double seconds);

    // The listener: a gain over the whole mix, and a pause that freezes every voice.
    void setMasterVolume(float volume);
    float masterVolume() const { return m_masterVolume; }
    void setPaused(bool paused);
    bool paused() const { return m_paused; }

    // Voices: the channels sources play on. Sounds are 2D: no position, no distance fall-off.
    VoiceId createVoice();
    void destroyVoice(VoiceId voice);
    bool ownsVoice(VoiceId voice) const;
    // Stops the voice and attaches the clip (null detaches).
    void setVoiceClip(VoiceId voice, const AudioClip* clip);
    void setVoiceGain(VoiceId voice, float gain);
    void setVoicePitch(VoiceId voice, float pitch);
    void setVoiceLooping(VoiceId voice, bool looping);
    // Starts or resumes; while the device is paused the voice waits for the resume.
    void playVoice(VoiceId voice);
    void pauseVoice(VoiceId voice);
    void stopVoice(VoiceId voice);
    // A voice held by the device's pause reads as playing.
    VoiceState voiceState(VoiceId voice) const;
    float voiceTime(VoiceId voice) const;
    void setVoiceTime(VoiceId voice, float seconds);

  private:
    // A clock device's voice: where it is in its clip, in seconds of the clip.
    struct ClockVoice {
        std::uint64_t clip = 0;
        double length = 0;
        float pitch = 1;
        bool looping = false;
        VoiceState state = VoiceState::Stopped;
        double time = 0;
    };

    AudioDevice() = default;
    ClockVoice* clockVoice(VoiceId voice);
    const ClockVoice* clockVoice(VoiceId voice) const;
    static AudioDevice& install(AudioDevice* device);
    bool createContext(const int* attributes);
    unsigned sourceOf(VoiceId voice) const;
    unsigned bufferFor(const AudioClip& clip);
    void forgetClip(std::uint64_t clipId);

    Kind m_kind = Kind::None;
    bool m_silent = true;
    std::string m_name;
    int m_sampleRate = kDefaultSampleRate;
    void* m_device = nullptr;        // ALCdevice*
    void* m_context = nullptr;       // ALCcontext*
    void* m_renderSamples = nullptr; // LPALCRENDERSAMPLESSOFT
    double m_pendingFrames = 0;
    std::vector<float> m_mixed; // advance()'s
    std::uint32_t m_generation = 0;
    float m_masterVolume = 1;
    bool m_paused = false;
    bool m_floatBuffers = false;
    std::unordered_map<unsigned, std::uint64_t> m_voiceClips; // source -> clip id (0: none)
    std::unordered_set<unsigned> m_held;                      // sources paused by setPaused(true)
    std::unordered_map<std::uint64_t, unsigned> m_buffers;    // clip id -> buffer
    // By id, in a buffer kept at its full size: a sound started in play adds one.
    std::vector<std::pair<unsigned, ClockVoice>> m_clockVoices;
    unsigned m_nextClockVoice = 1;
};

} // namespace engine

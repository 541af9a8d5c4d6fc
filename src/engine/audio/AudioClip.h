#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
// Clips are shared: every source playing one keeps it alive.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Mono PCM samples in [-1, 1] at a sample rate. The audio device uploads a clip the first
// time it is played and frees the upload when the clip goes away.
class AudioClip {
  public:
    AudioClip(std::string name, std::vector<float> samples, int sampleRate);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    static AudioClipPtr fromSamples(std::string name, std::vector<float> samples, int sampleRate);
    static AudioClipPtr fromInt16(std::string name, const std::vector<std::int16_t>& samples, int sampleRate);
    // 16-bit integer or 32-bit float PCM, mono or stereo (mixed down to mono). A missing or
    // unreadable file is reported in the log and gives null.
    static AudioClipPtr loadWav(const std::string& path);
    // The clip `make` gives (a synthesiser's). Where the open audio device never reads samples
    // (the clock device of a headless run, or none), only its length and peaks are kept, and
    // `make` runs again if anything asks for the samples after all.
    static AudioClipPtr remakable(const std::function<AudioClipPtr()>& make);
    // The same for a clip `make` already gave (on another thread, say).
    static AudioClipPtr remakable(AudioClipPtr made, const std::function<AudioClipPtr()>& make);
    // Whether clips made now keep only their lengths and peaks (see remakable).
    static bool keepsOnlyMeasures();
    // A clip whose length and loudest sample are known beforehand (a synthesiser's loop, whose
    // score fixes both): where clips keep only their measures, `make` runs only if something asks
    // for the samples; elsewhere it runs now. Its peak from any time on reads as the whole peak.
    static AudioClipPtr promised(std::string name, std::size_t sampleCount, int sampleRate, float peak,
                                 const std::function<AudioClipPtr()>& make);
    // A one-shot whose length is known beforehand, and its loudest sample too where `peak` is
    // given (a synthesiser's, normalised to that level): where clips keep only their measures,
    // `make` runs the first time something asks for a measure not known (the peak still to come
    // after the start, or any peak when none is given), and its samples are dropped again; the
    // clip then reads as the made one. Elsewhere it runs now.
    static AudioClipPtr measuredOnDemand(std::string name, std::size_t sampleCount, int sampleRate,
                                         std::optional<float> peak,
                                         const std::function<AudioClipPtr()>& make);

    const std::string& name() const { return m_name; }
    const std::vector<float>& samples() const;
    int sampleRate() const { return m_sampleRate; }
    std::size_t sampleCount() const { return m_sampleCount; }
    // Length in seconds.
    float length() const;
    // The largest magnitude of any sample, and of any sample from the given time to the end
    // (never less than the true value: it is kept per block of samples). A mixer that adds the
    // remaining peaks of what is sounding knows the loudest the sum can still get.
    float peak() const {
        if (m_measure == Measure::Pending) measureNow();
        return m_blockPeaks.empty() ? 0.0f : m_blockPeaks.front();
    }
    float peakFrom(float seconds) const;
    // Never below peakFrom, and without synthesising a clip kept only by its measures (whose
    // later blocks then read as its whole peak).
    float peakBoundFrom(float seconds) const;
    // Unique for the process, so the device can key its uploads without trusting addresses.
    std::uint64_t id() const { return m_id; }

  private:
    // Everything of `measured` but its samples, which `remake` gives when asked for.
    AudioClip(const AudioClip& measured, std::function<AudioClipPtr()> remake);
    // Only the measures, every block peaking at `peak`; `remake` gives the samples.
    AudioClip(std::string name, std::size_t sampleCount, int sampleRate, float peak,
              std::function<AudioClipPtr()> remake);

    // Whether the block peaks still wait for `m_remake` (all of them, or those after the first).
    enum class Measure : std::uint8_t { Known, Pending, PendingAfterStart };
    void measureNow() const;
    void takePeaks(const AudioClip& made) const;

    std::string m_name;
    mutable std::vector<float> m_samples;
    mutable std::function<AudioClipPtr()> m_remake;
    std::size_t m_sampleCount;
    int m_sampleRate;
    std::uint64_t m_id;
    // Entry i: the peak of the samples from block i to the end.
    mutable std::vector<float> m_blockPeaks;
    mutable Measure m_measure = Measure::Known;
};

} // namespace engine

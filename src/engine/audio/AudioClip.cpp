/*
 * Holds mono sound clips as float samples with a table of peaks, and loads them from WAV files.
 * When the audio device does not read samples, a clip can keep just its length and peaks along
 * with a function that makes the samples again. samples() calls that function on first need, and
 * peakFrom calls it when the peaks are still pending. Both paths keep the sample count and number
 * of blocks fixed, so indexes computed from them stay valid.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Clips may be made on worker threads.
std::atomic<std::uint64_t> s_nextClipId{1};
// Samples per entry in the peak table; at 44100 Hz a block lasts about 11.6 ms.
constexpr std::size_t kPeakBlock = 512;

// Builds the little-endian value byte by byte, so neither the alignment of p nor the host's byte
// order matters.
std::uint32_t readU32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t readU16(const unsigned char* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

AudioClipPtr wavError(const std::string& path, const char* why) {
    Log::warning("cannot load sound " + path + ": " + why);
    return nullptr;
}

} // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : m_name(std::move(name)), m_samples(std::move(samples)), m_sampleCount(m_samples.size()),
      m_sampleRate(std::max(1, sampleRate)), m_id(s_nextClipId++) {
    // Rounds up so that a partial last block gets its own peak: 1000 samples make 2 blocks.
    const std::size_t blocks = (m_samples.size() + kPeakBlock - 1) / kPeakBlock;
    m_blockPeaks.assign(blocks, 0.0f);
    for (std::size_t i = 0; i < m_samples.size(); ++i)
        m_blockPeaks[i / kPeakBlock] = std::max(m_blockPeaks[i / kPeakBlock], std::abs(m_samples[i]));
    // Going backwards, each block takes on the loudest peak from itself to the end: 0.2, 0.9, 0.4
    // becomes 0.9, 0.9, 0.4. With no blocks or one, the loop does not run.
    for (std::size_t b = blocks; b-- > 1;)
        m_blockPeaks[b - 1] = std::max(m_blockPeaks[b - 1], m_blockPeaks[b]);
}

// Takes the name, length and peaks but not the samples, which stay empty until samples() makes
// them. The clip gets an id of its own.
AudioClip::AudioClip(const AudioClip& measured, std::function<AudioClipPtr()> remake)
    : m_name(measured.m_name), m_remake(std::move(remake)), m_sampleCount(measured.m_sampleCount),
      m_sampleRate(measured.m_sampleRate), m_id(s_nextClipId++), m_blockPeaks(measured.m_blockPeaks) {}

// Nothing has been made yet, so the given peak fills each block, right up to the end of the clip.
AudioClip::AudioClip(std::string name, std::size_t sampleCount, int sampleRate, float peak,
                     std::function<AudioClipPtr()> remake)
    : m_name(std::move(name)), m_remake(std::move(remake)), m_sampleCount(sampleCount),
      m_sampleRate(std::max(1, sampleRate)), m_id(s_nextClipId++),
      m_blockPeaks((sampleCount + kPeakBlock - 1) / kPeakBlock, peak) {}

// Without an existing device the answer is no, so clips made then hold their samples.
bool AudioClip::keepsOnlyMeasures() {
    const AudioDevice* device = AudioDevice::existing();
    return device && !device->readsSamples();
}

// Makes the clip at once if samples are to be kept; otherwise make is stored and the caller's
// length and peak stand in for a real measurement.
AudioClipPtr AudioClip::promised(std::string name, std::size_t sampleCount, int sampleRate, float peak,
                                 const std::function<AudioClipPtr()>& make) {
    if (!keepsOnlyMeasures()) return make();
    return AudioClipPtr(new AudioClip(std::move(name), sampleCount, sampleRate, peak, make));
}

AudioClipPtr AudioClip::measuredOnDemand(std::string name, std::size_t sampleCount, int sampleRate,
                                         std::optional<float> peak,
                                         const std::function<AudioClipPtr()>& make) {
    if (!keepsOnlyMeasures()) return make();
    auto* clip = new AudioClip(std::move(name), sampleCount, sampleRate, peak.value_or(0.0f), make);
    // A known peak is right for block 0, which covers the whole clip, so only later blocks need
    // measuring. With no peak even block 0 holds a placeholder 0.
    clip->m_measure = peak ? Measure::PendingAfterStart : Measure::Pending;
    return AudioClipPtr(clip);
}

void AudioClip::measureNow() const {
    // Marked as known before trying, so a remake that returns nothing is not repeated at each
    // query; the placeholder peaks then stay.
    m_measure = Measure::Known;
    const AudioClipPtr made = m_remake ? m_remake() : nullptr;
    if (!made) return;
    // Only the peaks are kept: the samples are made again if they are read after all.
    takePeaks(*made);
}

// The peaks of the same clip made again, one per block of this clip's length.
void AudioClip::takePeaks(const AudioClip& made) const {
    m_blockPeaks = made.m_blockPeaks;
    // Sized by this clip's own count, whatever length the remade clip has; missing blocks count as
    // silent.
    m_blockPeaks.resize((m_sampleCount + kPeakBlock - 1) / kPeakBlock, 0.0f);
}

AudioClipPtr AudioClip::remakable(const std::function<AudioClipPtr()>& make) {
    return remakable(make(), make);
}

AudioClipPtr AudioClip::remakable(AudioClipPtr made, const std::function<AudioClipPtr()>& make) {
    // A failed make is passed on as null, and a clip whose samples are needed is returned
    // unchanged.
    if (!made || !keepsOnlyMeasures()) return made;
    return AudioClipPtr(new AudioClip(*made, make));
}

const std::vector<float>& AudioClip::samples() const {
    if (m_remake) {
        AudioClipPtr again = m_remake();
        // Dropped after one use: from then on the samples are held and returned directly. If the
        // remake gave nothing, the resize below leaves silence of the promised length.
        m_remake = nullptr;
        if (again) {
            m_samples = again->samples();
            // Peaks that were still placeholders are taken from the remade clip now, which saves
            // measureNow a second making.
            if (m_measure != Measure::Known) takePeaks(*again);
        }
        m_measure = Measure::Known;
        // A synthesiser gives the same samples every time; anything else keeps the measured size.
        m_samples.resize(m_sampleCount);
    }
    return m_samples;
}

float AudioClip::peakFrom(float seconds) const {
    if (seconds <= 0) return peak();
    const double sample = double(seconds) * m_sampleRate;
    // At 44100 Hz, 0.1 s is sample 4410 and so block 8, which starts at sample 4096. The answer
    // covers the block from its start, so it may include a slightly earlier, louder sample.
    const std::size_t block = std::size_t(sample) / kPeakBlock;
    // Checked before measuring, so a question past the end does not make the clip again.
    if (block >= m_blockPeaks.size()) return 0.0f;
    if (m_measure == Measure::Pending || (m_measure == Measure::PendingAfterStart && block > 0)) measureNow();
    return m_blockPeaks[block];
}

// Answers without making the samples when the overall peak is known: no later part can be louder
// than the first entry. In the other states it defers to peakFrom, which may measure.
float AudioClip::peakBoundFrom(float seconds) const {
    if (m_measure != Measure::PendingAfterStart) return peakFrom(seconds);
    const std::size_t block = seconds <= 0 ? 0 : std::size_t(double(seconds) * m_sampleRate) / kPeakBlock;
    return block < m_blockPeaks.size() ? m_blockPeaks.front() : 0.0f;
}

AudioClip::~AudioClip() {
    AudioDevice::releaseClip(m_id);
}

AudioClipPtr AudioClip::fromSamples(std::string name, std::vector<float> samples, int sampleRate) {
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples), sampleRate);
}

AudioClipPtr AudioClip::fromInt16(std::string name, const std::vector<std::int16_t>& samples,
                                  int sampleRate) {
    std::vector<float> converted(samples.size());
    // Dividing by 32768 maps -32768 to exactly -1, while 32767 stays just under 1.
    std::transform(samples.begin(), samples.end(), converted.begin(),
                   [](std::int16_t s) { return float(s) / 32768.0f; });
    return fromSamples(std::move(name), std::move(converted), sampleRate);
}

float AudioClip::length() const {
    return float(double(m_sampleCount) / m_sampleRate);
}

AudioClipPtr AudioClip::loadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return wavError(path, "cannot open the file");
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The size is tested first, since the comparisons read up to byte 12.
    if (data.size() < 12 || std::memcmp(data.data(), "RIFF", 4) != 0 ||
        std::memcmp(data.data() + 8, "WAVE", 4) != 0)
        return wavError(path, "not a RIFF/WAVE file");

    int format = 0, channels = 0, rate = 0, bits = 0;
    const unsigned char* pcm = nullptr;
    std::size_t pcmBytes = 0;
    // Chunks are word-aligned; unknown ones (LIST, fact, ...) are skipped.
    for (std::size_t at = 12; at + 8 <= data.size();) {
        const unsigned char* chunk = data.data() + at;
        std::size_t size = readU32(chunk + 4);
        // A chunk may claim more bytes than the file has; only those present are used, so a
        // cut-off data chunk still plays as far as it goes.
        std::size_t available = std::min(size, data.size() - at - 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && available >= 16) {
            format = readU16(chunk + 8);
            channels = readU16(chunk + 10);
            rate = int(readU32(chunk + 12));
            bits = readU16(chunk + 22);
            // The first two bytes of the sub-format identifier hold the plain format code, the
            // same 1 or 3 tested below.
            if (format == 0xFFFE && available >= 40) format = readU16(chunk + 32); // extensible: sub-format
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            pcm = chunk + 8;
            pcmBytes = available;
        }
        // The padding byte after an odd chunk is not part of its size: a size of 5 moves on by 14.
        at += 8 + size + (size & 1);
    }
    // Format 1 is integer PCM and 3 is floating point. Tested after the loop, so the order of the
    // chunks does not matter.
    const bool int16 = format == 1 && bits == 16;
    const bool float32 = format == 3 && bits == 32;
    if (!int16 && !float32) return wavError(path, "only 16-bit integer and 32-bit float PCM are supported");
    // A rate too large for int turns negative in the cast and is refused here as well.
    if (channels < 1 || channels > 2 || rate <= 0)
        return wavError(path, "only mono and stereo are supported");
    if (!pcm) return wavError(path, "no data chunk");

    const std::size_t frameBytes = std::size_t(channels) * (bits / 8);
    // Whole frames only: 10 bytes of 16-bit stereo give 2 frames, and the last 2 bytes are
    // dropped.
    std::vector<float> samples(pcmBytes / frameBytes);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) {
            const unsigned char* p = pcm + i * frameBytes + std::size_t(c) * (bits / 8);
            if (int16) {
                sum += float(std::int16_t(readU16(p))) / 32768.0f;
            } else {
                std::uint32_t raw = readU32(p);
                float value;
                // Copying the bits reinterprets them as a float without breaking the aliasing
                // rules.
                std::memcpy(&value, &raw, sizeof value);
                sum += value;
            }
        }
        // Stereo is averaged to mono, so 1.0 and 0.0 give 0.5 and the sum of two loud channels
        // stays in range.
        samples[i] = sum / float(channels);
    }
    // Without a slash npos + 1 is 0, which keeps the whole path. The extension goes next, so
    // "sounds/wind.wav" is named "wind".
    std::string name = path.substr(path.find_last_of('/') + 1);
    return fromSamples(name.substr(0, name.rfind('.')), std::move(samples), rate);
}

} // namespace engine

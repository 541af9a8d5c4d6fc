/*
 * Checks clips decoded from WAV files and 16-bit samples, then clips built around a synthesiser
 * that can be run again. The file tests write their own WAVs into a temporary folder and catch log
 * messages through a hook. The synthesiser tests repeat the same checks with a loopback device, a
 * clock device and no device, and count the runs to show when samples are made, kept or dropped.
 * The open device is global state, so those tests close it at the end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

class AudioClipTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the folder, so tests running side by side don't overwrite or
        // delete each other's files.
        dir = std::filesystem::temp_directory_path() /
              ("glidepath_audio_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir);
        Log::setQuiet(true);
        // The hook holds a pointer to this fixture, so TearDown has to remove it before messages
        // is destroyed.
        Log::setHook(
            [this](std::string_view text, std::string_view, LogType) { messages.emplace_back(text); });
    }
    void TearDown() override {
        Log::setHook(nullptr);
        Log::setQuiet(false);
        std::filesystem::remove_all(dir);
    }

    // A RIFF/WAVE file with an extra chunk before the data, as editors write them.
    std::string writeWav(const char* name, int format, int channels, int rate, int bits,
                         const std::vector<unsigned char>& pcm) {
        std::vector<unsigned char> out;
        // RIFF numbers are little-endian: 22050 is 0x5622 and is written as 22 56 00 00.
        auto u32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                out.push_back((v >> (8 * i)) & 0xff);
        };
        auto u16 = [&](std::uint16_t v) {
            out.push_back(v & 0xff);
            out.push_back(v >> 8);
        };
        auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
        tag("RIFF");
        u32(0); // patched below
        tag("WAVE");
        tag("fmt ");
        // Size of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
        u32(16);
        u16(std::uint16_t(format));
        u16(std::uint16_t(channels));
        u32(std::uint32_t(rate));
        // Bytes per second, then bytes per frame: 16-bit stereo at 22050 Hz gives 88200 and 4.
        u32(std::uint32_t(rate * channels * bits / 8));
        u16(std::uint16_t(channels * bits / 8));
        u16(std::uint16_t(bits));
        tag("LIST");
        // The stored size leaves out the pad byte. A reader must still step over 4 bytes, or it
        // looks for the data tag one byte too early.
        u32(3);
        out.insert(out.end(), {'a', 'b', 'c', 0}); // odd size plus its pad byte
        tag("data");
        u32(std::uint32_t(pcm.size()));
        out.insert(out.end(), pcm.begin(), pcm.end());
        // The RIFF size counts what follows the tag and the size field itself, hence the 8 bytes
        // less.
        const std::uint32_t riffSize = std::uint32_t(out.size() - 8);
        std::memcpy(out.data() + 4, &riffSize, 4);
        std::string path = (dir / name).string();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(out.data()), out.size());
        return path;
    }

    std::filesystem::path dir;
    std::vector<std::string> messages;
};

// Gives the low byte first, as WAV data needs. The cast to unsigned keeps the bit pattern of
// negative values: -32768 is 0x8000 and becomes 00 80.
std::vector<unsigned char> int16Bytes(std::initializer_list<std::int16_t> values) {
    std::vector<unsigned char> bytes;
    for (std::int16_t v : values) {
        bytes.push_back(std::uint16_t(v) & 0xff);
        bytes.push_back(std::uint16_t(v) >> 8);
    }
    return bytes;
}

TEST_F(AudioClipTest, LoadsStereo16BitAsMono) {
    // Six values make three stereo frames, and each frame is averaged into one sample: (16384 + 0)
    // / 2 / 32768 = 0.25. The second frame is full scale on both sides and reaches -1, and the
    // third cancels out.
    AudioClipPtr clip = AudioClip::loadWav(
        writeWav("hit.wav", 1, 2, 22050, 16, int16Bytes({16384, 0, -32768, -32768, 32767, -32767})));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "hit");
    EXPECT_EQ(clip->sampleRate(), 22050);
    ASSERT_EQ(clip->sampleCount(), 3u);
    EXPECT_FLOAT_EQ(clip->samples()[0], 0.25f);
    EXPECT_FLOAT_EQ(clip->samples()[1], -1.0f);
    EXPECT_NEAR(clip->samples()[2], 0.0f, 1e-4);
}

TEST_F(AudioClipTest, LoadsMonoFloat) {
    const float values[] = {0.5f, -0.25f};
    std::vector<unsigned char> pcm(sizeof values);
    std::memcpy(pcm.data(), values, sizeof values);
    // Format 3 is IEEE float. Both values are exact in binary, so the samples can be compared
    // without a tolerance.
    AudioClipPtr clip = AudioClip::loadWav(writeWav("f.wav", 3, 1, 48000, 32, pcm));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), (std::vector<float>{0.5f, -0.25f}));
    EXPECT_FLOAT_EQ(clip->length(), 2.0f / 48000);
}

TEST_F(AudioClipTest, UnreadableFilesGiveNullAndOneMessage) {
    struct Case {
        std::string path;
        const char* reason;
    };
    std::string garbage = (dir / "garbage.wav").string();
    std::ofstream(garbage) << "definitely not audio";
    // One case per way to fail: no file, no RIFF header, an unsupported encoding and too many
    // channels. The last two have a well-formed header, so the refusal must come from reading the
    // format fields.
    const Case cases[] = {
        {(dir / "missing.wav").string(), "cannot open"},
        {garbage, "not a RIFF/WAVE"},
        {writeWav("adpcm.wav", 2, 1, 8000, 4, {0, 0}), "only 16-bit"},
        {writeWav("surround.wav", 1, 6, 8000, 16, int16Bytes({0, 0, 0, 0, 0, 0})), "mono and stereo"},
    };
    for (const Case& c : cases) {
        // Cleared per case, so the count below covers this load alone.
        messages.clear();
        EXPECT_EQ(AudioClip::loadWav(c.path), nullptr) << c.path;
        ASSERT_EQ(messages.size(), 1u) << c.path;
        EXPECT_NE(messages[0].find(c.reason), std::string::npos) << messages[0];
        EXPECT_NE(messages[0].find(c.path), std::string::npos) << messages[0];
    }
}

TEST_F(AudioClipTest, Int16SamplesAreScaledToUnitRange) {
    AudioClipPtr clip = AudioClip::fromInt16("c", {-32768, 0, 16384}, 8000);
    // Division is by 32768, so the lowest value maps to exactly -1 and 16384 to 0.5.
    EXPECT_EQ(clip->samples(), (std::vector<float>{-1.0f, 0.0f, 0.5f}));
    EXPECT_FLOAT_EQ(clip->length(), 3.0f / 8000);
    // The first clip is still alive here, and even a clip without samples gets an id of its own.
    EXPECT_NE(clip->id(), AudioClip::fromInt16("d", {}, 8000)->id());
}

// A synthesiser that counts its runs: a ramp with a loud spike early on, so the peaks from a
// later time differ from the whole clip's.
struct CountingSynth {
    int runs = 0;
    AudioClipPtr operator()() {
        ++runs;
        // 44100 samples at 44100 Hz make a clip of exactly one second, which the length checks
        // below rely on.
        std::vector<float> samples(44100);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.5f * float(i) / float(samples.size());
        // Lies about 0.023 s in. A peak taken from 0.0 includes it, while one from 0.1 or later
        // sees just the ramp, which ends slightly below 0.5.
        samples[1000] = -0.9f;
        return AudioClip::fromSamples("ramp", std::move(samples), 44100);
    }
};

// A mixer's clips are made once; the clock device keeps only lengths and peaks and makes the
// samples again if they are read after all. Either way the clip reads the same.
TEST(RemakableClip, ReadsTheSameWhereverItsSamplesAreKept) {
    const AudioClipPtr reference = CountingSynth{}();
    struct Case {
        const char* device;
        std::function<void()> open;
        // Total runs after the samples have been read: making the clip costs one, and the clock
        // device needs a second because it dropped the samples.
        int runsOnceRead;
    };
    const Case cases[] = {
        {"loopback", [] { AudioDevice::openLoopback(); }, 1},
        {"clock", [] { AudioDevice::openClock(); }, 2},
        {"none open", [] { AudioDevice::close(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        c.open();
        CountingSynth synth;
        // Passed by reference so that runs is counted in this object; a copy would keep the count
        // to itself.
        const AudioClipPtr clip = AudioClip::remakable(std::ref(synth));
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(synth.runs, 1);
        EXPECT_EQ(clip->name(), "ramp");
        EXPECT_EQ(clip->sampleCount(), reference->sampleCount());
        EXPECT_EQ(clip->sampleRate(), 44100);
        EXPECT_FLOAT_EQ(clip->length(), 1.0f);
        EXPECT_EQ(clip->peak(), reference->peak());
        // 2.0 lies past the end of the one-second clip.
        for (float t : {0.0f, 0.1f, 0.5f, 0.99f, 2.0f})
            EXPECT_EQ(clip->peakFrom(t), reference->peakFrom(t)) << t;
        EXPECT_EQ(clip->samples(), reference->samples());
        // The second read must not start the synthesiser again; the count below would show it.
        EXPECT_EQ(clip->samples(), reference->samples());
        EXPECT_EQ(synth.runs, c.runsOnceRead);

        // A clip made beforehand (on a worker thread) is kept the same way; the synthesiser runs
        // only if its dropped samples are read.
        CountingSynth later;
        // The ready clip comes from a separate synthesiser, so later counts nothing but remakes.
        const AudioClipPtr made = AudioClip::remakable(CountingSynth{}(), std::ref(later));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(later.runs, 0);
        EXPECT_EQ(made->sampleCount(), reference->sampleCount());
        for (float t : {0.0f, 0.5f, 2.0f})
            EXPECT_EQ(made->peakFrom(t), reference->peakFrom(t)) << t;
        EXPECT_EQ(made->samples(), reference->samples());
        // One less than above, because the first making was not done by later: 0 with loopback or
        // no device, 1 with the clock.
        EXPECT_EQ(later.runs, c.runsOnceRead - 1);
    }
    // Leaves no device open for tests that run afterwards in the same process.
    AudioDevice::close();
}

// A clip known beforehand by its length and peak: the clock device never makes its samples
// unless they are read; a mixer, or no device at all, gets the made clip itself.
TEST(PromisedClip, MakesItsSamplesOnlyWhereTheyAreRead) {
    const AudioClipPtr reference = CountingSynth{}();
    struct Case {
        const char* device;
        std::function<void()> open;
        // Runs after creation alone: 0 means the clip lives on the promised figures until someone
        // reads it.
        int runsBeforeRead;
    };
    const Case cases[] = {
        {"loopback", [] { AudioDevice::openLoopback(); }, 1},
        {"clock", [] { AudioDevice::openClock(); }, 0},
        {"none open", [] { AudioDevice::close(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        c.open();
        CountingSynth synth;
        // Length and peak are taken from the reference, so the promise matches what the
        // synthesiser will deliver.
        const AudioClipPtr clip =
            AudioClip::promised("ramp", reference->sampleCount(), 44100, reference->peak(), std::ref(synth));
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(synth.runs, c.runsBeforeRead);
        EXPECT_EQ(clip->name(), "ramp");
        EXPECT_EQ(clip->sampleCount(), reference->sampleCount());
        EXPECT_FLOAT_EQ(clip->length(), 1.0f);
        EXPECT_EQ(clip->peak(), reference->peak());
        // The remaining peak may be overstated, never understated: a mixer's headroom stays safe.
        for (float t : {0.0f, 0.1f, 0.5f, 0.99f})
            EXPECT_GE(clip->peakFrom(t), reference->peakFrom(t)) << t;
        // Past the end the answer is exactly zero, not merely an upper bound.
        EXPECT_EQ(clip->peakFrom(2.0f), 0.0f);
        EXPECT_EQ(clip->samples(), reference->samples());
        EXPECT_EQ(clip->samples(), reference->samples());
        // One run in total on all three: at creation with loopback or no device, at the first read
        // with the clock.
        EXPECT_EQ(synth.runs, 1);
    }
    AudioDevice::close();
}

// A one-shot known by its length (and mostly its peak): the clock device makes it only when a
// measure it lacks is asked for, keeps just the peaks, and still reads as the made clip.
TEST(MeasuredOnDemandClip, SynthesisesOnlyForAMeasureItLacks) {
    const AudioClipPtr reference = CountingSynth{}();
    struct Case {
        const char* what;
        std::function<void()> open;
        bool peakGiven;
        // Running totals, taken after the whole clip's peak, after peaks from later times, and
        // after the samples.
        int runsAfterPeak, runsAfterLaterPeak, runsAfterSamples;
    };
    // With the clock and a given peak, the first peak is free, a later one costs a run and the
    // dropped samples cost another: 0, 1, 2. Without a given peak the first question already costs
    // the run, which settles the later peaks as well: 1, 1, 2.
    const Case cases[] = {
        {"loopback", [] { AudioDevice::openLoopback(); }, true, 1, 1, 1},
        {"clock, peak given", [] { AudioDevice::openClock(); }, true, 0, 1, 2},
        {"clock, no peak", [] { AudioDevice::openClock(); }, false, 1, 1, 2},
        {"none open", [] { AudioDevice::close(); }, false, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        CountingSynth synth;
        const AudioClipPtr clip = AudioClip::measuredOnDemand(
            "ramp", reference->sampleCount(), 44100,
            c.peakGiven ? std::optional<float>(reference->peak()) : std::nullopt, std::ref(synth));
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), "ramp");
        EXPECT_EQ(clip->sampleCount(), reference->sampleCount());
        EXPECT_FLOAT_EQ(clip->length(), 1.0f);
        EXPECT_EQ(clip->peakFrom(2.0f), 0.0f); // past the end needs no synthesis
        EXPECT_EQ(clip->peak(), reference->peak());
        if (c.peakGiven) {
            // Asked before any later peak is measured. The run count checked below also proves
            // that the bound is answered without synthesis.
            for (float t : {0.0f, 0.1f, 0.5f, 0.99f, 2.0f})
                EXPECT_GE(clip->peakBoundFrom(t), reference->peakFrom(t)) << t;
        }
        // From time zero the remaining peak is the whole clip's peak, so a given peak answers this
        // too.
        EXPECT_EQ(clip->peakFrom(0.0f), reference->peak());
        EXPECT_EQ(synth.runs, c.runsAfterPeak);
        // The first of these calls is where the clock device with a given peak has to synthesise;
        // the other two reuse the peaks it kept.
        for (float t : {0.1f, 0.5f, 0.99f})
            EXPECT_EQ(clip->peakFrom(t), reference->peakFrom(t)) << t;
        EXPECT_EQ(synth.runs, c.runsAfterLaterPeak);
        EXPECT_EQ(clip->samples(), reference->samples());
        EXPECT_EQ(clip->samples(), reference->samples());
        EXPECT_EQ(synth.runs, c.runsAfterSamples);
    }
    AudioDevice::close();
}

// Samples read first also settle the peaks, without another synthesis.
TEST(MeasuredOnDemandClip, SamplesReadFirstBringThePeaks) {
    const AudioClipPtr reference = CountingSynth{}();
    AudioDevice::openClock();
    CountingSynth synth;
    const AudioClipPtr clip =
        AudioClip::measuredOnDemand("ramp", reference->sampleCount(), 44100, std::nullopt, std::ref(synth));
    // The order matters: on the clock device, asking for the peak first would drop the samples and
    // make this read a second run.
    EXPECT_EQ(clip->samples(), reference->samples());
    EXPECT_EQ(clip->peak(), reference->peak());
    EXPECT_EQ(clip->peakFrom(0.5f), reference->peakFrom(0.5f));
    EXPECT_EQ(synth.runs, 1);
    AudioDevice::close();
}

} // namespace

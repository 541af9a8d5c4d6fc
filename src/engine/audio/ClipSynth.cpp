#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace engine {

namespace {

constexpr double kRate = ClipSynth::kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Noise with its own fixed seed rather than the game's random source: building the sounds
// must neither depend on nor shift the sequence the game draws from.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : m_state(seed) {}
    // Uniform in [-1, 1].
    float next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return float(double(m_state) / 2147483647.5 - 1.0);
    }

  private:
    std::uint32_t m_state;
};

std::size_t samplesFor(double seconds) {
    return std::size_t(std::lround(seconds * kRate));
}

double midiToHz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Sine with a little of the second and third harmonic: round, not buzzy.
double softWave(double phase, double brightness) {
    return std::sin(phase) + brightness * 0.5 * std::sin(2 * phase) + brightness * 0.2 * std::sin(3 * phase);
}

struct Note {
    double start;  // seconds
    double length; // seconds, the note is silent again at start + length
    double hz;
    double amplitude;
    double decay;      // exponential decay rate per second
    double brightness; // share of the upper harmonics, 0..1
    double bend = 0;   // relative pitch change over the note (-0.03: sags 3 %)
};

// Adds a note with a short attack, an exponential decay and a release that reaches zero
// exactly at its end, so notes never click in or out.
void addNote(std::vector<float>& out, const Note& note) {
    constexpr double attack = 0.005, release = 0.012;
    const std::size_t first = samplesFor(note.start);
    const std::size_t count = std::min(samplesFor(note.length), out.size() - std::min(out.size(), first));
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        const double left = note.length - t;
        const double envelope =
            std::min(1.0, t / attack) * std::exp(-note.decay * t) * std::min(1.0, left / release);
        out[first + i] += float(note.amplitude * envelope * softWave(phase, note.brightness));
        phase += kTwoPi * note.hz * (1.0 + note.bend * t / note.length) / kRate;
    }
}

// Two-pole state-variable filter; band-pass and low-pass outputs.
struct StateVariableFilter {
    double low = 0, band = 0;
    void step(double input, double cutoffHz, double damping) {
        const double f = 2.0 * std::sin(std::numbers::pi * std::min(cutoffHz, kRate / 6) / kRate);
        low += f * band;
        const double high = input - low - damping * band;
        band += f * high;
    }
};

void normalise(std::vector<float>& samples, float peak) {
    float loudest = 0;
    for (float s : samples)
        loudest = std::max(loudest, std::abs(s));
    if (loudest <= 0) return;
    for (float& s : samples)
        s *= peak / loudest;
}

// Brings both ends of a one-shot to silence over a few milliseconds.
void fadeEnds(std::vector<float>& samples, double seconds) {
    const std::size_t n = std::min(samplesFor(seconds), samples.size() / 2);
    for (std::size_t i = 0; i < n; ++i) {
        const float g = float(i) / float(n);
        samples[i] *= g;
        samples[samples.size() - 1 - i] *= g;
    }
}

constexpr double kFade = 0.004;
constexpr double kNoFade = 0;

// Loops pass kNoFade: their ends already meet.
AudioClipPtr finish(const char* name, std::vector<float> samples, float peak, double fadeSeconds) {
    normalise(samples, peak);
    fadeEnds(samples, fadeSeconds);
    return AudioClip::fromSamples(name, std::move(samples), ClipSynth::kSampleRate);
}

} // namespace

AudioClipPtr ClipSynth::engineDrone() {
    // Every component repeats a whole number of times per second, so one second loops exactly.
    struct Partial {
        double hz, amplitude;
    };
    constexpr Partial partials[] = {{90, 0.5}, {91, 0.2}, {180, 0.25}, {270, 0.12}, {360, 0.05}};
    constexpr double chopHz = 12, chopDepth = 0.15; // the propeller's beat
    std::vector<float> out(samplesFor(1.0));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        double s = 0;
        for (const Partial& p : partials)
            s += p.amplitude * std::sin(kTwoPi * p.hz * t);
        out[i] = float(s * (1.0 + chopDepth * std::sin(kTwoPi * chopHz * t)));
    }
    return finish("engine_drone", std::move(out), 0.6f, kNoFade);
}

AudioClipPtr ClipSynth::whoosh() {
    constexpr double length = 0.7;
    Noise noise(0x5eed0001);
    StateVariableFilter first, second; // two stages: a soft rush rather than a hiss
    std::vector<float> out(samplesFor(length));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double shape = std::sin(std::numbers::pi * double(i) / double(out.size()));
        const double cutoff = 250 + 1250 * shape;
        first.step(noise.next(), cutoff, 0.9);
        second.step(first.band, cutoff, 0.9);
        out[i] = float(second.band * shape * shape);
    }
    return finish("whoosh", std::move(out), 0.6f, kFade);
}

AudioClipPtr ClipSynth::coin() {
    std::vector<float> out(samplesFor(0.45));
    addNote(out, {0.0, 0.09, midiToHz(83), 0.6, 10, 0.4}); // B5
    addNote(out, {0.07, 0.38, midiToHz(88), 0.7, 8, 0.4}); // E6
    return finish("coin", std::move(out), 0.7f, kFade);
}

AudioClipPtr ClipSynth::explosion() {
    constexpr double length = 1.5;
    Noise noise(0x5eed0002);
    StateVariableFilter first, second; // two passes for a soft, dark roll-off
    std::vector<float> out(samplesFor(length));
    double thumpPhase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double cutoff = 150 + 2850 * std::exp(-4.0 * t);
        first.step(noise.next(), cutoff, 1.2);
        second.step(first.low, cutoff, 1.2);
        const double attack = std::min(1.0, t / 0.004);
        thumpPhase += kTwoPi * (35 + 35 * std::exp(-6.0 * t)) / kRate;
        const double thump = 0.8 * std::sin(thumpPhase) * std::exp(-4.0 * t);
        out[i] = float(attack * (second.low * std::exp(-3.0 * t) + thump));
    }
    return finish("explosion", std::move(out), 0.85f, kFade);
}

AudioClipPtr ClipSynth::click() {
    Noise noise(0x5eed0003);
    std::vector<float> out(samplesFor(0.035));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double attack = std::min(1.0, t / 0.0005);
        out[i] = float(attack * (std::sin(kTwoPi * 2000 * t) * std::exp(-150 * t) +
                                 0.3 * noise.next() * std::exp(-400 * t)));
    }
    return finish("click", std::move(out), 0.5f, 0.001); // a longer fade would eat the tick
}

AudioClipPtr ClipSynth::success() {
    constexpr int notes[] = {72, 76, 79, 84}; // C5 E5 G5 C6
    constexpr double step = 0.11;
    std::vector<float> out(samplesFor(3 * step + 0.6));
    for (int i = 0; i < 4; ++i)
        addNote(out, {i * step, i == 3 ? 0.6 : 0.3, midiToHz(notes[i]), 0.5, i == 3 ? 4.0 : 6.0, 0.5});
    return finish("success", std::move(out), 0.7f, kFade);
}

AudioClipPtr ClipSynth::failure() {
    constexpr int notes[] = {67, 63, 60}; // G4 Eb4 C4
    constexpr double step = 0.22;
    std::vector<float> out(samplesFor(2 * step + 0.7));
    for (int i = 0; i < 3; ++i) {
        const bool last = i == 2;
        addNote(out,
                {i * step, last ? 0.7 : 0.3, midiToHz(notes[i]), 0.6, last ? 2.5 : 4, 0.8, last ? -0.04 : 0});
    }
    return finish("failure", std::move(out), 0.7f, kFade);
}

AudioClipPtr ClipSynth::musicLoop() {
    // 120 bpm: a beat is exactly 22050 samples and four bars exactly eight seconds.
    constexpr double beat = 0.5, eighth = beat / 2;
    constexpr int bars = 4;
    // Melody in eighths, -1 rests: C, Am, F, G.
    constexpr int melody[bars * 8] = {76, 79, 84, 79, 76, -1, 74, 76, //
                                      72, 76, 81, 76, 72, -1, 71, 72, //
                                      69, 72, 77, 72, 81, 79, 77, 76, //
                                      74, 79, 83, 79, 74, -1, -1, -1};
    constexpr int roots[bars] = {48, 45, 41, 43}; // C3 A2 F2 G2
    constexpr int bassSteps[4] = {0, 7, 12, 7};   // root, fifth, octave, fifth
    std::vector<float> out(samplesFor(bars * 4 * beat));

    for (int i = 0; i < bars * 8; ++i)
        if (melody[i] >= 0) addNote(out, {i * eighth, eighth * 0.95, midiToHz(melody[i]), 0.35, 4, 0.35});
    for (int bar = 0; bar < bars; ++bar)
        for (int b = 0; b < 4; ++b)
            addNote(out,
                    {(bar * 4 + b) * beat, beat * 0.9, midiToHz(roots[bar] + bassSteps[b]), 0.45, 3, 0.6});

    // A quiet high tick on every off-beat.
    Noise noise(0x5eed0004);
    StateVariableFilter filter;
    const std::size_t tickLength = samplesFor(0.04);
    for (int i = 0; i < bars * 4; ++i) {
        const std::size_t first = samplesFor(i * beat + eighth);
        for (std::size_t k = 0; k < tickLength; ++k) {
            filter.step(noise.next(), 7000, 0.6);
            const double t = double(k) / kRate;
            const double envelope =
                std::min(1.0, t / 0.001) * std::exp(-90 * t) * (1.0 - double(k) / tickLength);
            out[first + k] += float(0.06 * envelope * (noise.next() - filter.low));
        }
    }
    return finish("music_loop", std::move(out), 0.7f, kNoFade);
}

} // namespace engine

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

// Sine with a little of the second and third harmonic: round, not buzzy. The harmonics come
// from the fundamental's sine and cosine (sin 2p = 2 sin p cos p, sin 3p = sin p (3 - 4 sin² p)).
double softWave(double phase, double brightness) {
    const double s = std::sin(phase);
    if (brightness == 0) return s;
    const double c = std::cos(phase);
    return s + brightness * (0.5 * 2 * s * c + 0.2 * s * (3 - 4 * s * s));
}

// A sine oscillator at a fixed frequency turned by a rotation each sample: no trigonometry in
// the loop, which keeps the long music loop quick to build.
struct Oscillator {
    explicit Oscillator(double hz)
        : stepCos(std::cos(kTwoPi * hz / kRate)), stepSin(std::sin(kTwoPi * hz / kRate)) {}
    // The wave at the current sample, then on to the next.
    double next(double brightness) {
        const double value =
            brightness == 0 ? s : s + brightness * (0.5 * 2 * s * c + 0.2 * s * (3 - 4 * s * s));
        const double nextSin = s * stepCos + c * stepSin;
        c = c * stepCos - s * stepSin;
        s = nextSin;
        return value;
    }
    double s = 0, c = 1;
    double stepCos, stepSin;
};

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
    const double decayStep = std::exp(-note.decay / kRate);
    Oscillator steady(note.hz);
    double phase = 0, decay = 1;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        const double left = note.length - t;
        const double envelope = std::min(1.0, t / attack) * decay * std::min(1.0, left / release);
        const double wave = note.bend == 0 ? steady.next(note.brightness) : softWave(phase, note.brightness);
        out[first + i] += float(note.amplitude * envelope * wave);
        phase += kTwoPi * note.hz * (1.0 + note.bend * t / note.length) / kRate;
        decay *= decayStep;
    }
}

// Two-pole state-variable filter; band-pass and low-pass outputs.
struct StateVariableFilter {
    double low = 0, band = 0, high = 0;
    void step(double input, double cutoffHz, double damping) {
        const double f = 2.0 * std::sin(std::numbers::pi * std::min(cutoffHz, kRate / 6) / kRate);
        low += f * band;
        high = input - low - damping * band;
        band += f * high;
    }
};

// Envelope of the layered sounds below: a linear attack, an exponential decay and a short
// release that reaches zero exactly at the end, so layers never click in or out.
double envelope(double t, double length, double attack, double decay) {
    constexpr double release = 0.01;
    return std::min(1.0, t / attack) * std::exp(-decay * t) * std::clamp((length - t) / release, 0.0, 1.0);
}

// A tone whose pitch glides exponentially from fromHz to toHz over its length.
struct Glide {
    double start, length, fromHz, toHz, amplitude;
    double attack = 0.004, decay = 0, brightness = 0;
};

void addGlide(std::vector<float>& out, const Glide& g) {
    const std::size_t first = samplesFor(g.start);
    const std::size_t count = std::min(samplesFor(g.length), out.size() - std::min(out.size(), first));
    // Pitch and decay advance by a constant factor per sample: no pow or exp in the loop.
    const double glideStep = std::pow(g.toHz / g.fromHz, 1.0 / (g.length * kRate));
    const double decayStep = std::exp(-g.decay / kRate);
    const bool steadyPitch = g.fromHz == g.toHz;
    Oscillator steady(g.fromHz);
    double phase = 0, hz = g.fromHz, decay = 1;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        const double shape =
            std::min(1.0, t / g.attack) * decay * std::clamp((g.length - t) / 0.01, 0.0, 1.0);
        const double wave = steadyPitch ? steady.next(g.brightness) : softWave(phase, g.brightness);
        out[first + i] += float(g.amplitude * shape * wave);
        phase += kTwoPi * hz / kRate;
        hz *= glideStep;
        decay *= decayStep;
    }
}

// Filtered noise whose centre glides exponentially from fromHz to toHz: band-passed (twice,
// for a soft rush), or high-passed for a hiss.
struct NoiseBand {
    double start, length, fromHz, toHz, amplitude;
    double attack = 0.004, decay = 0, damping = 0.9;
    bool hiss = false;
};

void addNoise(std::vector<float>& out, const NoiseBand& n, std::uint32_t seed) {
    Noise noise(seed);
    StateVariableFilter first, second;
    const std::size_t start = samplesFor(n.start);
    const std::size_t count = std::min(samplesFor(n.length), out.size() - std::min(out.size(), start));
    const double glideStep = std::pow(n.toHz / n.fromHz, 1.0 / (n.length * kRate));
    double cutoff = n.fromHz;
    for (std::size_t i = 0; i < count; ++i, cutoff *= glideStep) {
        const double t = double(i) / kRate;
        first.step(noise.next(), cutoff, n.damping);
        second.step(n.hiss ? first.high : first.band, cutoff, n.damping);
        const double shaped = n.hiss ? second.high : second.band;
        out[start + i] += float(n.amplitude * envelope(t, n.length, n.attack, n.decay) * shaped);
    }
}

// A low body blow: a sine dropping in pitch and dying fast.
void addThump(std::vector<float>& out, double start, double amplitude) {
    addGlide(out, {start, 0.25, 140, 45, amplitude, 0.002, 16, 0.2});
}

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

// What a one-shot's score fixes before any sample is made: its name, length, the level it is
// normalised to and the fades at its ends. Where the fades reach its loudest sample (a click
// whose tick is in the first millisecond) it peaks below that level, and only synthesis tells
// by how much.
struct Score {
    const char* name;
    double seconds;
    float level;
    double fade;
    bool peaksAtLevel = true;
};

std::vector<float> silence(const Score& score) {
    return std::vector<float>(samplesFor(score.seconds));
}

AudioClipPtr finish(const Score& score, std::vector<float> samples) {
    return finish(score.name, std::move(samples), score.level, score.fade);
}

constexpr Score kWhoosh{"whoosh", 0.7, 0.6f, kFade};
constexpr Score kCoin{"coin", 0.45, 0.7f, kFade};
constexpr Score kExplosion{"explosion", 1.5, 0.85f, kFade};
constexpr Score kClick{"click", 0.035, 0.5f, 0.001, false}; // a longer fade would eat the tick
constexpr Score kPickup{"pickup", 0.55, 0.7f, kFade};
constexpr Score kBoost{"boost", 0.9, 0.75f, kFade};
constexpr Score kRefuelStart{"refuel_start", 0.7, 0.7f, kFade};
constexpr Score kRefuelStop{"refuel_stop", 0.55, 0.65f, kFade};
constexpr double kGearWhirr = 0.42;
constexpr Score kGear{"gear", kGearWhirr + 0.3, 0.6f, kFade};
constexpr Score kTouchDown{"touch_down", 0.5, 0.75f, kFade, false};
constexpr Score kCoinLand{"coin_land", 0.16, 0.6f, 0.001};
constexpr Score kFuelWarning{"fuel_warning", 0.62, 0.6f, kFade};
constexpr Score kScreenOpen{"screen_open", 0.28, 0.6f, kFade};
constexpr Score kScreenClose{"screen_close", 0.28, 0.6f, kFade};
constexpr double kSuccessStep = 0.11;
constexpr Score kSuccess{"success", 3 * kSuccessStep + 0.6, 0.7f, kFade};
constexpr double kFailureStep = 0.22;
constexpr Score kFailure{"failure", 2 * kFailureStep + 0.7, 0.7f, kFade};

// The loops' names, lengths and the peaks they are normalised to.
constexpr const char* kDroneName = "engine_drone";
constexpr double kDroneSeconds = 1.0;
constexpr float kDronePeak = 0.6f;
constexpr const char* kMusicName = "music_loop";
// 120 bpm: a beat is exactly 22050 samples and sixteen bars exactly 32 seconds.
constexpr double kMusicBeat = 0.5;
constexpr int kMusicBars = 16;
constexpr double kMusicSeconds = kMusicBars * 4 * kMusicBeat;
constexpr float kMusicPeak = 0.7f;

} // namespace

AudioClipPtr ClipSynth::promisedEngineDrone() {
    return AudioClip::promised(kDroneName, samplesFor(kDroneSeconds), kSampleRate, kDronePeak, &engineDrone);
}

AudioClipPtr ClipSynth::promisedMusicLoop() {
    return AudioClip::promised(kMusicName, samplesFor(kMusicSeconds), kSampleRate, kMusicPeak, &musicLoop);
}

namespace {

struct OneShot {
    AudioClipPtr (*make)();
    const Score* score;
};

const OneShot kOneShots[] = {
    {&ClipSynth::whoosh, &kWhoosh},
    {&ClipSynth::coin, &kCoin},
    {&ClipSynth::explosion, &kExplosion},
    {&ClipSynth::click, &kClick},
    {&ClipSynth::pickup, &kPickup},
    {&ClipSynth::boost, &kBoost},
    {&ClipSynth::refuelStart, &kRefuelStart},
    {&ClipSynth::refuelStop, &kRefuelStop},
    {&ClipSynth::gear, &kGear},
    {&ClipSynth::touchDown, &kTouchDown},
    {&ClipSynth::coinLand, &kCoinLand},
    {&ClipSynth::fuelWarning, &kFuelWarning},
    {&ClipSynth::screenOpen, &kScreenOpen},
    {&ClipSynth::screenClose, &kScreenClose},
    {&ClipSynth::success, &kSuccess},
    {&ClipSynth::failure, &kFailure},
};

} // namespace

AudioClipPtr ClipSynth::promised(AudioClipPtr (*make)()) {
    for (const OneShot& shot : kOneShots) {
        if (shot.make != make) continue;
        const Score& score = *shot.score;
        return AudioClip::measuredOnDemand(
            score.name, samplesFor(score.seconds), kSampleRate,
            score.peaksAtLevel ? std::optional<float>(score.level) : std::nullopt, make);
    }
    return AudioClip::remakable(make);
}

AudioClipPtr ClipSynth::engineDrone() {
    // Every component repeats a whole number of times per second, so one second loops exactly.
    struct Partial {
        double hz, amplitude;
    };
    // A low motor note with its harmonics, a slightly detuned twin beating once a second, and
    // an upper band that the propeller's blade pulses chop.
    constexpr Partial body[] = {{90, 0.5}, {91, 0.1}, {180, 0.3}, {270, 0.16}, {360, 0.08}, {450, 0.05}};
    constexpr Partial buzz[] = {{540, 0.05}, {630, 0.04}, {720, 0.035}, {810, 0.03}, {990, 0.02}};
    constexpr double bladeHz = 30, chopDepth = 0.2;
    std::vector<float> out(samplesFor(kDroneSeconds));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        double low = 0, high = 0;
        for (const Partial& p : body)
            low += p.amplitude * std::sin(kTwoPi * p.hz * t);
        for (const Partial& p : buzz)
            high += p.amplitude * std::sin(kTwoPi * p.hz * t);
        // A narrow pulse per blade pass: cos^4 of half the blade phase.
        const double c = std::cos(std::numbers::pi * bladeHz * t);
        const double pulse = c * c * c * c;
        out[i] = float(low * (1.0 - chopDepth + chopDepth * 2.0 * pulse) + high * (0.3 + 1.4 * pulse));
    }
    return finish(kDroneName, std::move(out), kDronePeak, kNoFade);
}

AudioClipPtr ClipSynth::whoosh() {
    Noise noise(0x5eed0001);
    StateVariableFilter first, second; // two stages: a soft rush rather than a hiss
    std::vector<float> out = silence(kWhoosh);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double shape = std::sin(std::numbers::pi * double(i) / double(out.size()));
        const double cutoff = 250 + 1250 * shape;
        first.step(noise.next(), cutoff, 0.9);
        second.step(first.band, cutoff, 0.9);
        out[i] = float(second.band * shape * shape);
    }
    return finish(kWhoosh, std::move(out));
}

AudioClipPtr ClipSynth::coin() {
    std::vector<float> out = silence(kCoin);
    addNote(out, {0.0, 0.09, midiToHz(83), 0.6, 10, 0.4}); // B5
    addNote(out, {0.07, 0.38, midiToHz(88), 0.7, 8, 0.4}); // E6
    return finish(kCoin, std::move(out));
}

AudioClipPtr ClipSynth::explosion() {
    Noise noise(0x5eed0002);
    StateVariableFilter first, second; // two passes for a soft, dark roll-off
    std::vector<float> out = silence(kExplosion);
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
    return finish(kExplosion, std::move(out));
}

AudioClipPtr ClipSynth::click() {
    Noise noise(0x5eed0003);
    std::vector<float> out = silence(kClick);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double attack = std::min(1.0, t / 0.0005);
        out[i] = float(attack * (std::sin(kTwoPi * 2000 * t) * std::exp(-150 * t) +
                                 0.3 * noise.next() * std::exp(-400 * t)));
    }
    return finish(kClick, std::move(out));
}

AudioClipPtr ClipSynth::pickup() {
    std::vector<float> out = silence(kPickup);
    constexpr int notes[] = {88, 92, 95}; // E6 G#6 B6
    for (int i = 0; i < 3; ++i)
        addNote(out, {i * 0.055, i == 2 ? 0.45 : 0.2, midiToHz(notes[i]), 0.5, i == 2 ? 7.0 : 12.0, 0.3});
    addNoise(out, {0.0, 0.4, 6000, 9000, 0.25, 0.01, 9, 0.7, true}, 0x5eed0011);
    return finish(kPickup, std::move(out));
}

AudioClipPtr ClipSynth::boost() {
    constexpr double length = kBoost.seconds;
    std::vector<float> out = silence(kBoost);
    addNoise(out, {0.0, length, 300, 3200, 1.0, 0.12, 2.5, 0.8}, 0x5eed0012);
    addGlide(out, {0.02, 0.75, 180, 720, 0.18, 0.1, 2.5, 0.6});
    return finish(kBoost, std::move(out));
}

AudioClipPtr ClipSynth::refuelStart() {
    std::vector<float> out = silence(kRefuelStart);
    addThump(out, 0.0, 0.8);
    addNoise(out, {0.0, 0.05, 2500, 1800, 0.5, 0.0005, 60, 1.2}, 0x5eed0013); // the latch
    addGlide(out, {0.08, 0.6, midiToHz(72), midiToHz(79), 0.35, 0.08, 3.0, 0.4});
    return finish(kRefuelStart, std::move(out));
}

AudioClipPtr ClipSynth::refuelStop() {
    std::vector<float> out = silence(kRefuelStop);
    addNoise(out, {0.0, 0.3, 3000, 5000, 0.5, 0.005, 10, 0.9, true}, 0x5eed0014);
    addGlide(out, {0.03, 0.5, midiToHz(79), midiToHz(72), 0.35, 0.01, 4.0, 0.4});
    return finish(kRefuelStop, std::move(out));
}

AudioClipPtr ClipSynth::gear() {
    constexpr double whirr = kGearWhirr;
    std::vector<float> out = silence(kGear);
    // The motor: a buzzy tone climbing as it spins up, through a low band of noise.
    addGlide(out, {0.0, whirr, 110, 170, 0.3, 0.04, 0.5, 1.0});
    addGlide(out, {0.0, whirr, 220, 340, 0.12, 0.04, 0.5, 1.0});
    addNoise(out, {0.0, whirr, 700, 1000, 0.25, 0.04, 0.5, 1.2}, 0x5eed0015);
    addThump(out, whirr - 0.01, 0.7);
    addNoise(out, {whirr - 0.01, 0.06, 3000, 2000, 0.5, 0.0005, 50, 1.0}, 0x5eed0016);
    return finish(kGear, std::move(out));
}

AudioClipPtr ClipSynth::touchDown() {
    std::vector<float> out = silence(kTouchDown);
    addThump(out, 0.0, 1.0);
    addGlide(out, {0.005, 0.14, 1500, 900, 0.25, 0.003, 14, 0.5}); // the tyres' squeal
    addNoise(out, {0.0, 0.16, 2600, 1800, 0.6, 0.002, 14, 0.5}, 0x5eed0017);
    addNoise(out, {0.0, 0.45, 300, 150, 0.5, 0.01, 7, 1.0}, 0x5eed0018); // the rumble
    return finish(kTouchDown, std::move(out));
}

AudioClipPtr ClipSynth::coinLand() {
    std::vector<float> out = silence(kCoinLand);
    // Partials in the ratios of a small struck disc, not a harmonic series: metal, not a beep.
    addGlide(out, {0.0, 0.16, 2637, 2637, 0.5, 0.001, 28, 0.0});
    addGlide(out, {0.0, 0.10, 2637 * 2.76, 2637 * 2.76, 0.2, 0.001, 45, 0.0});
    addGlide(out, {0.0, 0.12, 1760, 1760, 0.2, 0.001, 35, 0.0});
    return finish(kCoinLand, std::move(out));
}

AudioClipPtr ClipSynth::fuelWarning() {
    std::vector<float> out = silence(kFuelWarning);
    for (double start : {0.0, 0.28})
        addNote(out, {start, 0.3, midiToHz(57), 0.5, 5, 0.9}); // A3
    return finish(kFuelWarning, std::move(out));
}

namespace {

AudioClipPtr swish(const Score& score, double fromHz, double toHz, std::uint32_t seed) {
    std::vector<float> out = silence(score);
    addNoise(out, {0.0, score.seconds, fromHz, toHz, 1.0, 0.06, 6, 0.7}, seed);
    return finish(score, std::move(out));
}

} // namespace

AudioClipPtr ClipSynth::screenOpen() {
    return swish(kScreenOpen, 700, 2600, 0x5eed0019);
}

AudioClipPtr ClipSynth::screenClose() {
    return swish(kScreenClose, 2600, 700, 0x5eed001a);
}

AudioClipPtr ClipSynth::success() {
    constexpr int notes[] = {72, 76, 79, 84}; // C5 E5 G5 C6
    constexpr double step = kSuccessStep;
    std::vector<float> out = silence(kSuccess);
    for (int i = 0; i < 4; ++i)
        addNote(out, {i * step, i == 3 ? 0.6 : 0.3, midiToHz(notes[i]), 0.5, i == 3 ? 4.0 : 6.0, 0.5});
    return finish(kSuccess, std::move(out));
}

AudioClipPtr ClipSynth::failure() {
    constexpr int notes[] = {67, 63, 60}; // G4 Eb4 C4
    constexpr double step = kFailureStep;
    std::vector<float> out = silence(kFailure);
    for (int i = 0; i < 3; ++i) {
        const bool last = i == 2;
        addNote(out,
                {i * step, last ? 0.7 : 0.3, midiToHz(notes[i]), 0.6, last ? 2.5 : 4, 0.8, last ? -0.04 : 0});
    }
    return finish(kFailure, std::move(out));
}

AudioClipPtr ClipSynth::musicLoop() {
    // The form is A A' B A; the last bar sits on G, so the loop leans back into its first C.
    constexpr double beat = kMusicBeat, eighth = beat / 2, bar = 4 * beat;
    constexpr int bars = kMusicBars;
    // Melody in eighths, -1 rests.
    constexpr int a[4][8] = {{76, 79, 84, 79, 76, -1, 74, 76},  // C
                             {72, 76, 81, 76, 72, -1, 71, 72},  // Am
                             {69, 72, 77, 72, 81, 79, 77, 76},  // F
                             {74, 79, 83, 79, 74, -1, -1, -1}}; // G
    constexpr int aEnd[8] = {71, 74, 79, 83, 81, 79, 77, 74};   // G, running on
    constexpr int b[4][8] = {{77, 76, 74, 72, 74, -1, 72, 69},  // F
                             {74, 76, 79, 76, 74, -1, 71, 74},  // G
                             {76, 79, 83, 79, 76, 74, 72, 71},  // Em
                             {72, 76, 81, 79, 76, -1, -1, -1}}; // Am
    constexpr int aRoots[4] = {48, 45, 41, 43};                 // C3 A2 F2 G2
    constexpr int bRoots[4] = {41, 43, 40, 45};                 // F2 G2 E2 A2
    constexpr int bassSteps[4] = {0, 7, 12, 7};                 // root, fifth, octave, fifth
    std::vector<float> out(samplesFor(kMusicSeconds));

    for (int barIndex = 0; barIndex < bars; ++barIndex) {
        const int section = barIndex / 4, inSection = barIndex % 4;
        const bool isB = section == 2;
        const int* melody = isB ? b[inSection] : (section == 1 && inSection == 3 ? aEnd : a[inSection]);
        const int root = isB ? bRoots[inSection] : aRoots[inSection];
        const double barStart = barIndex * bar;
        for (int i = 0; i < 8; ++i)
            if (melody[i] >= 0)
                addNote(out, {barStart + i * eighth, eighth * 0.95, midiToHz(melody[i]), 0.35, 4, 0.35});
        for (int k = 0; k < 4; ++k)
            addNote(out, {barStart + k * beat, beat * 0.9, midiToHz(root + bassSteps[k]), 0.45, 3, 0.6});
        // A soft pad under each bar: the chord's third and fifth an octave up, swelling in.
        const bool minor = root == 45 || root == 40;
        for (int interval : {12, minor ? 15 : 16, 19})
            addGlide(out, {barStart, bar, midiToHz(root + interval), midiToHz(root + interval), 0.07, 0.35,
                           0.3, 0.1});
        // A light kick on the first and third beats.
        for (int k : {0, 2})
            addGlide(out, {barStart + k * beat, 0.18, 110, 50, 0.35, 0.002, 20, 0.0});
    }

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
    return finish(kMusicName, std::move(out), kMusicPeak, kNoFade);
}

} // namespace engine

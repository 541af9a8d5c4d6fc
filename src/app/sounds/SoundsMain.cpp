// glidepath-sounds DIR: writes every game clip to DIR as a 16-bit WAV file, and a short flight
// (engine, music and the events of a level one after another) mixed the way the game mixes it,
// to listen to the sounds without playing. Prints the mix's loudest sample.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "plane/PlaneEngineSound.h"
#include "ui/sound/GameClips.h"
#include "ui/sound/GameEventSounds.h"
#include "ui/sound/SoundManager.h"

namespace {

using glidepath::GameClips;
using glidepath::GameEventSounds;
using glidepath::PlaneEngineSound;
using glidepath::SoundManager;

// Writes a 44-byte header followed by the samples. The two helpers copy integers in the machine's
// own byte order, and WAV is little-endian, so this counts on a little-endian machine.
bool writeWav(const std::filesystem::path& i_Path, const std::vector<float>& i_Samples, int i_Rate) {
    std::ofstream out(i_Path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t bytes = std::uint32_t(i_Samples.size() * 2);
    out.write("RIFF", 4);
    // The size of all that follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for
    // the data chunk's header, then the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(std::uint32_t(i_Rate));
    // Bytes per second: one channel of 2 bytes per sample.
    u32(std::uint32_t(i_Rate * 2));
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    // The clamp keeps loud samples from wrapping round to the opposite sign: 1.5 is written as
    // 32767, and 0.5 becomes 16384 after rounding.
    for (float s : i_Samples)
        u16(std::uint16_t(std::int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
    // A path that couldn't be opened is reported here too, since the stream stays in its failed
    // state through all the writes.
    return bool(out);
}

// A flight in a few lines: the plane's speed over time and the events on the way.
struct Cue {
    // Seconds from the start of the flight.
    double at;
    std::function<void(SoundManager&)> play;
};

// Each limit belongs to the next phase. The speed jumps between some phases: it is 60 just before
// t = 6, 90 at 6, and 70 at 7.
float speedAt(double i_T) {
    if (i_T < 1.0) return 0.0f;
    if (i_T < 4.0) return float(20.0 * (i_T - 1.0));        // rolling and lifting off
    if (i_T < 6.0) return 60.0f;                            // cruising
    if (i_T < 7.5) return float(90.0 - 20.0 * (i_T - 6.0)); // a boost bleeding off
    if (i_T < 13.0) return 45.0f;                           // behind the tanker
    if (i_T < 18.0) return 55.0f;
    if (i_T < 21.0) return float(std::max(0.0, 35.0 - 12.0 * (i_T - 18.0))); // landing roll
    return 0.0f;
}

// Plays the script below through a real SoundManager in steps of 1/60 second and collects what the
// loopback device renders.
std::vector<float> flight(const GameClips& i_Clips) {
    constexpr int rate = engine::AudioDevice::kDefaultSampleRate;
    constexpr double frame = 1.0 / 60.0, length = 25.0;
    engine::AudioDevice& device = engine::AudioDevice::openLoopback(rate);
    engine::PlayerPrefs::openInMemory();
    std::vector<float> mix;
    {
        // The scene lives in an inner block so that its audio sources are destroyed before the
        // device is closed.
        engine::Scene scene;
        engine::GameObject& root = scene.createObject("SoundManager");
        SoundManager& sound = root.addComponent<SoundManager>();
        auto player = [&](const char* i_Name) -> engine::AudioSource& {
            auto& source = scene.createObject(i_Name, &root).addComponent<engine::AudioSource>();
            source.setPlayOnAwake(false);
            return source;
        };
        engine::AudioSource& music = player("Music");
        music.setClip(i_Clips.music);
        music.setLoop(true);
        // Turned back on for the music alone, so it begins with the scene; the engine sound is
        // started by hand after scene.start().
        music.setPlayOnAwake(true);
        sound.MusicSource = music;
        sound.SFXGameAudioSource = player("SFX Game");
        sound.SFXUIAudioSource = player("SFX UI");
        i_Clips.AssignTo(sound);
        engine::AudioSource& drone = player("Engine");
        drone.setClip(i_Clips.drone);
        drone.setLoop(true);
        scene.start();
        drone.play();
        const float droneVolume = SoundManager::VolumeFor(i_Clips.drone, SoundManager::Mix::Engine);

        using E = GameEventSounds;
        // Takes a pointer to the member, not the clip itself, so the clip is looked up in the
        // SoundManager when the cue plays.
        auto game = [](engine::AudioClipPtr SoundManager::*i_Clip, float i_Peak) {
            return [i_Clip, i_Peak](SoundManager& s) { s.PlayGameSound(s.*i_Clip, i_Peak); };
        };
        std::vector<Cue> cues = {
            {0.5, [](SoundManager& s) { s.PlayUIClickSound(); }},
            {0.55, [](SoundManager& s) { s.PlayScreenClose(); }},
            {3.0, game(&SoundManager::TakeOffSFX, E::k_TakeOffPeak)},
            {3.3, game(&SoundManager::GearSFX, E::k_GearPeak)},
            {5.0, game(&SoundManager::PickupSFX, E::k_PickupPeak)},
            {6.0, game(&SoundManager::BoostSFX, E::k_BoostPeak)},
            {8.0, game(&SoundManager::RefuelStartSFX, E::k_RefuelPeak)},
            {12.5, game(&SoundManager::RefuelStopSFX, E::k_RefuelPeak)},
            {16.0, game(&SoundManager::GearSFX, E::k_GearPeak)},
            {18.0, game(&SoundManager::TouchDownSFX, E::k_TouchDownPeak)},
            {21.0, game(&SoundManager::LevelCompletedSFX, E::k_LevelCompletedPeak)},
            {21.2, [](SoundManager& s) { s.PlayScreenOpen(); }},
        };
        // Twelve coins, 0.09 seconds apart, from 22.0 to 22.99, so their sounds overlap.
        for (int i = 0; i < 12; ++i)
            cues.push_back({22.0 + 0.09 * i, [](SoundManager& s) { s.PlayCoinLand(); }});
        cues.push_back({23.8, game(&SoundManager::CrashSFX, E::k_CrashPeak)});
        cues.push_back({23.9, game(&SoundManager::LevelFailedSFX, E::k_LevelFailedPeak)});

        double t = 0.0, carried = 0.0;
        // Cues, pitch and volume are set before the device renders, so they are heard in this
        // frame's samples; the scene moves on afterwards.
        while (t < length) {
            // The whole list is scanned each frame, so the order of the cues doesn't matter. Each
            // window begins exactly where the last one ended, so a cue is neither skipped nor
            // played twice.
            for (const Cue& cue : cues)
                if (cue.at >= t && cue.at < t + frame) cue.play(sound);
            const float speed = speedAt(t);
            drone.setPitch(PlaneEngineSound::PitchFor(speed, 60.0f));
            // The same 23.8 as the crash cue above; move both together, or the engine changes
            // before or after the crash is heard.
            const auto state =
                t < 23.8 ? glidepath::ePlaneState::PlaneFlying : glidepath::ePlaneState::PlaneCrashed;
            drone.setVolume(droneVolume * PlaneEngineSound::LoudnessFor(state, speed, 60.0f));
            // Keeps the fraction of a sample left over from each frame, so the mix doesn't slowly
            // fall short. A rate of 22050 would give 367.5 per frame, taken as 367 and 368 in
            // turn.
            carried += frame * rate;
            const int frames = int(carried);
            carried -= frames;
            std::vector<float> part = device.render(frames);
            mix.insert(mix.end(), part.begin(), part.end());
            scene.frame(frame);
            t += frame;
        }
    }
    engine::AudioDevice::close();
    return mix;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: glidepath-sounds DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    const GameClips& clips = GameClips::Synthesised();
    // Files are named after the clips, so two clips with the same name would overwrite each other.
    // The first failed write ends the program with 1.
    for (const engine::AudioClipPtr& clip : clips.All())
        if (!writeWav(dir / (clip->name() + ".wav"), clip->samples(), clip->sampleRate())) return 1;
    const std::vector<float> mix = flight(clips);
    // Measured before writeWav clamps the samples, so a value above 1.0 means that the peaks in
    // flight_mix.wav were cut off.
    float loudest = 0.0f;
    for (float s : mix)
        loudest = std::max(loudest, std::abs(s));
    if (!writeWav(dir / "flight_mix.wav", mix, engine::AudioDevice::kDefaultSampleRate)) return 1;
    std::printf("wrote %zu clips and flight_mix.wav (%.1f s, loudest sample %.3f) to %s\n",
                clips.All().size(), double(mix.size()) / engine::AudioDevice::kDefaultSampleRate,
                double(loudest), dir.c_str());
    return 0;
}

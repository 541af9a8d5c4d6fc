#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "ui/sound/SoundManagerBase.h"

namespace glidepath {

// The game's sound manager: the SDK's players and mute settings, the clip of every game event
// and the mix that keeps them all under full scale together.
//
// The mix: each player may reach a share of full scale, and the shares add up to under 1, so
// whatever sounds at once the sum never clips. A looping player (music, the engine) stays
// within its share by its volume; the effects players by their headroom (AudioSource's peak
// limit), which plays a one-shot quieter when the ones still sounding leave too little room.
class SoundManager : public QuarrixSDKSlim::SoundManagerV1::SoundManagerBase {
  public:
    struct Mix {
        static constexpr float Music = 0.22f;
        static constexpr float Engine = 0.2f;
        static constexpr float Game = 0.4f;
        static constexpr float UI = 0.12f;
    };
    static_assert(Mix::Music + Mix::Engine + Mix::Game + Mix::UI <= 0.95f,
                  "a little headroom is left for the resampler's overshoot");

    // The volume that brings a looping clip's peak to a share of full scale.
    static float VolumeFor(const engine::AudioClipPtr& i_Clip, float i_Share);

    // Game event clips, set in the scene; a missing one plays nothing.
    engine::AudioClipPtr CoinLandSFX;
    engine::AudioClipPtr PickupSFX;
    engine::AudioClipPtr BoostSFX;
    engine::AudioClipPtr RefuelStartSFX;
    engine::AudioClipPtr RefuelStopSFX;
    engine::AudioClipPtr GearSFX;
    engine::AudioClipPtr TakeOffSFX;
    engine::AudioClipPtr TouchDownSFX;
    engine::AudioClipPtr CrashSFX;
    engine::AudioClipPtr FuelEmptySFX;
    engine::AudioClipPtr LevelCompletedSFX;
    engine::AudioClipPtr LevelFailedSFX;
    engine::AudioClipPtr ScreenOpenSFX;
    engine::AudioClipPtr ScreenCloseSFX;

    // Plays a game sound with its loudest sample at i_Peak of full scale (before the headroom
    // of the game player squeezes it).
    void PlayGameSound(const engine::AudioClipPtr& i_Clip, float i_Peak);
    // One coin of a shower reaching its counter.
    void PlayCoinLand();
    // A menu screen starting to open or to close, on the interface player.
    void PlayScreenOpen();
    void PlayScreenClose();
    void PlayUIClickSound() override;
    // A new music clip gets the volume that keeps it within the music's share.
    void PlayMusic(engine::AudioClipPtr i_AudioClip) override;
    using SoundManagerBase::PlayMusic;

    // Other looping game sounds (the engine): the sound-effects switch mutes them too.
    void AddGameLoop(engine::AudioSource& i_Source);
    void SetSFXMute(bool i_IsMute) override;

    // How many times each clip, by name, was handed to a player this run (the run summary
    // lists them, so a headless run shows which events sounded).
    const std::map<std::string, int>& PlayCounts() const { return m_PlayCounts; }

    // Peaks of the events, as shares of full scale.
    static constexpr float k_CoinLandPeak = 0.07f;
    static constexpr float k_ClickPeak = 0.09f;
    static constexpr float k_ScreenPeak = 0.06f;

  protected:
    void OnAwakeEvent() override;

  private:
    void playInterfaceSound(const engine::AudioClipPtr& i_Clip, float i_Peak);
    void applyLoopMutes();

    std::vector<engine::Ref<engine::AudioSource>> m_GameLoops;
    std::map<std::string, int> m_PlayCounts;
};

} // namespace glidepath

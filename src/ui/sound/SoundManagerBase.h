#pragma once

#include "core/Singleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"

namespace glidepath {
class SoundManager;
}

namespace QuarrixSDKSlim::SoundManagerV1 {

// Owns the music, game-sound and interface-sound players and applies the player's two stored
// mute settings to them. A change of either setting reaches sources that are already playing:
// they keep running muted, so unmuting brings them back where they are.
class SoundManagerBase : public Singleton<glidepath::SoundManager> {
  public:
    engine::Ref<engine::AudioSource> MusicSource;
    engine::Ref<engine::AudioSource> SFXGameAudioSource;
    engine::Ref<engine::AudioSource> SFXUIAudioSource;
    engine::AudioClipPtr UIClickSFX;

    // The stored settings "IsMusicMuted" and "IsSFXMuted". Writing a property only stores it;
    // SetMusicMute / SetSFXMute also apply it to the players.
    bool IsMusicMuted() const;
    void IsMusicMuted(bool i_Value);
    bool IsSFXMuted() const;
    void IsSFXMuted(bool i_Value);

    virtual void OnGameReset() {}
    virtual void PlayUIClickSound();
    virtual void PlaySFX(engine::AudioClipPtr i_AudioClip, float i_VolumeScale);
    virtual void PlayMusic(engine::AudioClipPtr i_AudioClip);
    virtual void PlayMusic();
    virtual void ToggleMusicMute();
    virtual void SetMusicMute(bool i_IsMute);
    virtual void ToggleSFXMute();
    virtual void SetSFXMute(bool i_IsMute);

    void UpdateAudioSourcesMuteState();

  protected:
    void OnAwakeEvent() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
};

} // namespace QuarrixSDKSlim::SoundManagerV1

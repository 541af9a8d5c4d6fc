/*
 * Keeps the two mute flags in storage and copies them onto the players. The setters store a flag
 * and then call UpdateAudioSourcesMuteState, which reads both back and passes them to whichever
 * players are set. The play methods don't look at the flags: a muted player is still told to play,
 * and silence comes from the source itself.
 */
#include "ui/sound/SoundManagerBase.h"

#include <utility>

#include "core/GameManagerBase.h"
#include "storage/StorageManagerBase.h"
#include "ui/sound/SoundManager.h"

namespace QuarrixSDKSlim::SoundManagerV1 {

bool SoundManagerBase::IsMusicMuted() const {
    return StorageManagerBase::GetStoredBool(StorageKeys::IsMusicMuted, false);
}
void SoundManagerBase::IsMusicMuted(bool i_Value) {
    StorageManagerBase::SetStoredBool(StorageKeys::IsMusicMuted, i_Value);
}
bool SoundManagerBase::IsSFXMuted() const {
    return StorageManagerBase::GetStoredBool(StorageKeys::IsSFXMuted, false);
}
void SoundManagerBase::IsSFXMuted(bool i_Value) {
    StorageManagerBase::SetStoredBool(StorageKeys::IsSFXMuted, i_Value);
}

void SoundManagerBase::OnAwakeEvent() {
    Singleton::OnAwakeEvent();
    // Applies the settings stored earlier, so the players take them on before any switch is
    // touched.
    UpdateAudioSourcesMuteState();
}

void SoundManagerBase::start() {
    Singleton::start();
}

void SoundManagerBase::onEnable() {
    Singleton::onEnable();
    GameManagerBase::OnGameReset.subscribe(this, &SoundManagerBase::OnGameReset);
}

void SoundManagerBase::onDisable() {
    Singleton::onDisable();
    // Pairs with the subscription in onEnable; without it, enabling again would subscribe the same
    // handler a second time.
    GameManagerBase::OnGameReset.unsubscribe(this, &SoundManagerBase::OnGameReset);
}

void SoundManagerBase::PlayUIClickSound() {
    if (engine::AudioSource* ui = SFXUIAudioSource.get()) ui->playOneShot(UIClickSFX);
}

void SoundManagerBase::PlaySFX(engine::AudioClipPtr i_AudioClip, float i_VolumeScale) {
    // A zero or negative scale starts no one-shot at all.
    if (i_VolumeScale <= 0.0f) return;
    if (engine::AudioSource* game = SFXGameAudioSource.get())
        game->playOneShot(std::move(i_AudioClip), i_VolumeScale);
}

void SoundManagerBase::PlayMusic(engine::AudioClipPtr i_AudioClip) {
    // The clip has to be in place before the call below, since play() is given none.
    if (engine::AudioSource* music = MusicSource.get()) music->setClip(std::move(i_AudioClip));
    PlayMusic();
}

void SoundManagerBase::PlayMusic() {
    if (engine::AudioSource* music = MusicSource.get()) music->play();
}

void SoundManagerBase::ToggleMusicMute() {
    // Flips the stored flag, not the state of the source, so it works even when no music player is
    // set.
    SetMusicMute(!IsMusicMuted());
}

void SoundManagerBase::SetMusicMute(bool i_IsMute) {
    IsMusicMuted(i_IsMute);
    UpdateAudioSourcesMuteState();
}

void SoundManagerBase::ToggleSFXMute() {
    // Goes through the virtual setter, so the SoundManager override also runs on a toggle and its
    // registered loops follow.
    SetSFXMute(!IsSFXMuted());
}

void SoundManagerBase::SetSFXMute(bool i_IsMute) {
    // Store first, apply second: the update takes no argument and reads the flag from storage, so
    // the other order would apply the old value.
    IsSFXMuted(i_IsMute);
    UpdateAudioSourcesMuteState();
}

void SoundManagerBase::UpdateAudioSourcesMuteState() {
    if (engine::AudioSource* music = MusicSource.get()) music->setMute(IsMusicMuted());
    // Each effects player is muted on its own, so a scene that sets only one still gets it muted.
    const bool sfxMuted = IsSFXMuted();
    if (engine::AudioSource* game = SFXGameAudioSource.get()) game->setMute(sfxMuted);
    if (engine::AudioSource* ui = SFXUIAudioSource.get()) ui->setMute(sfxMuted);
}

} // namespace QuarrixSDKSlim::SoundManagerV1

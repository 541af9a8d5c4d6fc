/*
 * Scales each clip by its own measured peak so that it sounds at a chosen share of full scale, and
 * counts the one-shots it hands out. Game and interface sounds go through separate helpers to
 * separate players, while music gets its volume before the base class starts it. Looping sources
 * registered from elsewhere are kept as references and follow the stored effects mute.
 */
#include "ui/sound/SoundManager.h"

#include <algorithm>
#include <utility>

namespace glidepath {

float SoundManager::VolumeFor(const engine::AudioClipPtr& i_Clip, float i_Share) {
    if (!i_Clip || i_Clip->peak() <= 0.0f) return 0.0f;
    // A clip peaking at 0.5 with a share of 0.22 gets volume 0.44. One peaking at 0.1 would need
    // 2.2, so it is capped at 1 and stays below its share.
    return std::min(1.0f, i_Share / i_Clip->peak());
}

void SoundManager::OnAwakeEvent() {
    SoundManagerBase::OnAwakeEvent();
    if (engine::AudioSource* game = SFXGameAudioSource.get()) game->setPeakLimit(Mix::Game);
    if (engine::AudioSource* ui = SFXUIAudioSource.get()) ui->setPeakLimit(Mix::UI);
    if (engine::AudioSource* music = MusicSource.get()) {
        music->setPeakLimit(Mix::Music);
        // Only ever lowers the volume here: a source already set quieter than its share allows
        // keeps its setting.
        if (music->clip()) music->setVolume(std::min(music->volume(), VolumeFor(music->clip(), Mix::Music)));
    }
}

void SoundManager::PlayMusic(engine::AudioClipPtr i_AudioClip) {
    // The peak must be read before the clip is moved into the base call below.
    if (engine::AudioSource* music = MusicSource.get(); music && i_AudioClip)
        music->setVolume(VolumeFor(i_AudioClip, Mix::Music));
    SoundManagerBase::PlayMusic(std::move(i_AudioClip));
}

void SoundManager::PlayGameSound(const engine::AudioClipPtr& i_Clip, float i_Peak) {
    if (!i_Clip || i_Clip->peak() <= 0.0f || !SFXGameAudioSource) return;
    ++m_PlayCounts[i_Clip->name()];
    PlaySFX(i_Clip, i_Peak / i_Clip->peak());
}

void SoundManager::PlayCoinLand() {
    PlayGameSound(CoinLandSFX, k_CoinLandPeak);
}

void SoundManager::playInterfaceSound(const engine::AudioClipPtr& i_Clip, float i_Peak) {
    engine::AudioSource* ui = SFXUIAudioSource.get();
    if (!ui || !i_Clip || i_Clip->peak() <= 0.0f) return;
    ++m_PlayCounts[i_Clip->name()];
    ui->playOneShot(i_Clip, i_Peak / i_Clip->peak());
}

void SoundManager::PlayUIClickSound() {
    playInterfaceSound(UIClickSFX, k_ClickPeak);
}

void SoundManager::PlayScreenOpen() {
    playInterfaceSound(ScreenOpenSFX, k_ScreenPeak);
}

void SoundManager::PlayScreenClose() {
    playInterfaceSound(ScreenCloseSFX, k_ScreenPeak);
}

void SoundManager::AddGameLoop(engine::AudioSource& i_Source) {
    m_GameLoops.emplace_back(&i_Source);
    // A source added while effects are muted is silenced at once, not at the next switch.
    applyLoopMutes();
}

void SoundManager::SetSFXMute(bool i_IsMute) {
    // The base stores the new setting first; applyLoopMutes then reads it back through IsSFXMuted.
    SoundManagerBase::SetSFXMute(i_IsMute);
    applyLoopMutes();
}

void SoundManager::applyLoopMutes() {
    // Drops references whose source is gone, because the loop below dereferences each one
    // unchecked.
    std::erase_if(m_GameLoops, [](const engine::Ref<engine::AudioSource>& i_Source) { return !i_Source; });
    const bool muted = IsSFXMuted();
    for (const engine::Ref<engine::AudioSource>& source : m_GameLoops)
        source->setMute(muted);
}

} // namespace glidepath

/*
 * Connects the switches found below this screen to the music, effects and vibration settings, and
 * on closing hands the display back to the welcome screen and the HUD. SetRefs gathers the
 * switches and the close button, start binds the switches to the settings, and onEnable wires the
 * close button at each showing. Vibration is read and written directly in storage.
 */
#include "ui/screens/Screen_Settings.h"

#include "engine/core/GameObject.h"
#include "storage/StorageManager.h"
#include "ui/buttons/ExtendedButton.h"
#include "ui/hud/HUDManager.h"
#include "ui/menus/MenuManager.h"
#include "ui/screens/ToggleButton2.h"
#include "ui/sound/SoundManager.h"

namespace glidepath {

namespace {

StorageManager& storage() {
    return StorageManager::Instance();
}

// The sound manager keeps both flags in storage and applies them to its players; without one
// the flags are stored for the next run's sound manager to apply.
bool isMusicMuted() {
    return SoundManager::IsInstanceNull() ? storage().IsMusicMuted()
                                          : SoundManager::Instance().IsMusicMuted();
}

bool isSFXMuted() {
    return SoundManager::IsInstanceNull() ? storage().IsSFXMuted() : SoundManager::Instance().IsSFXMuted();
}

void setMusicMute(bool i_IsMute) {
    if (SoundManager::IsInstanceNull())
        storage().IsMusicMuted(i_IsMute);
    else
        SoundManager::Instance().SetMusicMute(i_IsMute);
}

void setSFXMute(bool i_IsMute) {
    if (SoundManager::IsInstanceNull())
        storage().IsSFXMuted(i_IsMute);
    else
        SoundManager::Instance().SetSFXMute(i_IsMute);
}

} // namespace

void Screen_Settings::SetRefs() {
    MenuScreenBase::SetRefs();
    // Emptied first, so a repeated call leaves no old entries ahead of the new ones; start goes by
    // position in this list.
    m_Toggles.clear();
    for (QuarrixSDKSlim::ToggleButton2* toggle :
         gameObject().getComponentsInChildren<QuarrixSDKSlim::ToggleButton2>(true))
        m_Toggles.emplace_back(toggle);
    engine::GameObject* close = gameObject().findDeep("CloseButton");
    m_CloseButton = close ? close->getComponent<QuarrixSDKSlim::ExtendedButton>() : nullptr;
}

void Screen_Settings::onEnable() {
    MenuScreenBase::onEnable();
    if (m_CloseButton) m_CloseButton->Setup([this] { Close(); });
}

void Screen_Settings::start() {
    MenuScreenBase::start();
    for (std::size_t i = 0; i < m_Toggles.size(); ++i) {
        QuarrixSDKSlim::ToggleButton2* toggle = m_Toggles[i].get();
        // An empty reference is skipped but keeps its index, so the switches after it keep their
        // meaning.
        if (!toggle) continue;
        switch (i) {
        case 0:
            // Storage holds "muted" while the switch shows "playing", so the value is inverted
            // both ways: a stored mute of true shows the switch off, and turning it on passes s =
            // true and stores a mute of false.
            toggle->Set("MUSIC", !isMusicMuted(), [](bool s) { setMusicMute(!s); });
            break;
        case 1:
            toggle->Set("SFX", !isSFXMuted(), [](bool s) { setSFXMute(!s); });
            break;
        case 2:
            toggle->Set("VIBRATION", storage().IsVibrationOn(), [](bool s) { storage().IsVibrationOn(s); });
            break;
        default:
            break;
        }
    }
}

void Screen_Settings::Close() {
    MenuScreenBase::Close();
    if (!MenuManager::IsInstanceNull()) MenuManager::Instance().OpenMenuScreen("Screen_Welcome", true);
    if (!HUDManager::IsInstanceNull()) HUDManager::Instance().Open(true);
}

} // namespace glidepath

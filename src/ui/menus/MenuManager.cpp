/*
 * Adds the welcome screen at start and fade sounds to the base manager, whose own handling runs
 * first in each override.
 */
#include "ui/menus/MenuManager.h"

#include "ui/sound/SoundManager.h"

namespace glidepath {

void MenuManager::start() {
    MenuManagerBase::start();
    // A screen counts as opened only once its opening fade has ended.
    if (!IsScreenOpened(k_WelcomeScreen)) OpenMenuScreen(k_WelcomeScreen);
}

void MenuManager::OnMenu_ScreenOpenStart(QuarrixSDKSlim::MenuManagerV1::MenuScreenBase& i_Screen) {
    MenuManagerBase::OnMenu_ScreenOpenStart(i_Screen);
    // Without a sound manager the screen opens silently.
    if (!SoundManager::IsInstanceNull()) SoundManager::Instance().PlayScreenOpen();
}

void MenuManager::OnMenu_ScreenCloseStart(QuarrixSDKSlim::MenuManagerV1::MenuScreenBase& i_Screen) {
    MenuManagerBase::OnMenu_ScreenCloseStart(i_Screen);
    if (!SoundManager::IsInstanceNull()) SoundManager::Instance().PlayScreenClose();
}

} // namespace glidepath

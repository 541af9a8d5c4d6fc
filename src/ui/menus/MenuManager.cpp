#include "ui/menus/MenuManager.h"

namespace glidepath {

void MenuManager::start() {
    MenuManagerBase::start();
    if (!IsScreenOpened(k_WelcomeScreen)) OpenMenuScreen(k_WelcomeScreen);
}

} // namespace glidepath

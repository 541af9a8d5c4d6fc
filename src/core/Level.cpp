/*
 * Passes theme requests to the level's theme component, if it has one.
 */
#include "core/Level.h"

namespace glidepath {

void Level::ChangeTheme() {
    if (ILevelTheme* t = theme()) t->SwitchTheme();
}

void Level::ResetTheme() {
    if (ILevelTheme* t = theme()) t->ChangeThemeProps(0);
}

} // namespace glidepath

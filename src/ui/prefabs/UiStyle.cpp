/*
 * Resolves a font role to an engine face; a role other than Display gets the default regular.
 */
#include "ui/prefabs/UiStyle.h"

#include "engine/ui/UiFont.h"

namespace glidepath::prefab {

const std::shared_ptr<engine::UiFont>& font(FontRole i_Role) {
    return i_Role == FontRole::Display ? engine::UiFont::display() : engine::UiFont::defaultRegular();
}

} // namespace glidepath::prefab

/*
 * Names the concrete type the shortcut base's Singleton is built on, adding no members.
 */
#pragma once

#include "devtools/ShortcutsManagerBase.h"

namespace glidepath {

class ShortcutsManager : public QuarrixSDKSlim::ShortcutsManagerBase {};

} // namespace glidepath

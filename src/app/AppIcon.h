#pragma once

#include "engine/render/Image.h"

namespace glidepath {

// The game's icon, drawn from signed distances at any size: a white plane climbing across a
// rounded square of sky with the sun low behind it. The window shows it and the install puts a
// PNG of it among the desktop's icons.
engine::Image drawAppIcon(int i_Size);

} // namespace glidepath

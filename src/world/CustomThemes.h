#pragma once

#include "engine/core/Math.h"

namespace glidepath {

// The sky and fog of one theme.
struct CustomThemes {
    engine::Vec4 FogColor{0.5f, 0.5f, 0.5f, 1.0f};
    engine::Vec4 CameraColor{0.19f, 0.3f, 0.47f, 1.0f};
};

} // namespace glidepath

#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

// Colour saturation of a camera's picture: 0 grey, 1 unchanged, above 1 more vivid.
// Put it on the camera's object.
class SaturationEffect : public Cloneable<SaturationEffect, Behaviour> {
public:
    float saturation = 1.0f;
};

// Glow around bright parts of a camera's picture: pixels brighter than threshold are blurred
// (blurIterations passes, spread by blurSize) and added back times intensity.
class BloomEffect : public Cloneable<BloomEffect, Behaviour> {
public:
    float threshold = 0.8f;
    float intensity = 1.0f;
    float blurSize = 1.0f;
    int blurIterations = 2;
};

} // namespace engine

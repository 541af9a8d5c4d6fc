#pragma once

#include "engine/tween/Ease.h"

namespace QuarrixSDKSlim {

class ConfigReader;

// The timing of one interface tween.
struct TweenData {
    float Delay = 0.0f;    // seconds
    float Duration = 0.0f; // seconds
    engine::Ease Ease = engine::Ease::Linear;
    int LoopCount = 0;
};

void ReadFields(ConfigReader& i_Reader, TweenData& o_Data);

} // namespace QuarrixSDKSlim

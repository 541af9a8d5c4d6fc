#pragma once

#include "ui/sound/SoundManagerBase.h"

namespace glidepath {

// The game's sound manager: the SDK's players and mute settings as they are.
class SoundManager : public QuarrixSDKSlim::SoundManagerV1::SoundManagerBase {};

} // namespace glidepath

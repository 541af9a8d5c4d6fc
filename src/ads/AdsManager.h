/*
 * Names the game's own ads manager type, adding nothing to its base.
 */
#pragma once

#include "ads/AdsManagerBase.h"

namespace glidepath {

class AdsManager : public QuarrixSDKSlim::AdsManagerBase {};

} // namespace glidepath

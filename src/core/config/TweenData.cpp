/*
 * Maps the TweenData fields to their configuration keys; Ease goes through its own reader call.
 */
#include "core/config/TweenData.h"

#include "core/config/ConfigReader.h"

namespace QuarrixSDKSlim {

void ReadFields(ConfigReader& r, TweenData& d) {
    r.Read("Delay", d.Delay);
    r.Read("Duration", d.Duration);
    r.ReadEase("Ease", d.Ease);
    r.Read("LoopCount", d.LoopCount);
}

} // namespace QuarrixSDKSlim

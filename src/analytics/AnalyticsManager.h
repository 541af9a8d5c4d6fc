/*
 * Gives the analytics base a glidepath type and adds nothing.
 */
#pragma once

#include "analytics/AnalyticsManagerBase.h"

namespace glidepath {

class AnalyticsManager : public QuarrixSDKSlim::AnalyticsManagerBase {};

} // namespace glidepath

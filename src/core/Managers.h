/*
 * Gives the registry its concrete type; the behaviour comes from ManagersBase.
 */
#pragma once

#include "core/ManagersBase.h"

namespace glidepath {

class Managers : public QuarrixSDKSlim::ManagersBase {};

} // namespace glidepath

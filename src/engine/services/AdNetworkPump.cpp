/*
 * Forwards each frame start to the shared network's deliverDue.
 */
#include "engine/services/AdNetworkPump.h"

#include "engine/services/AdNetwork.h"

namespace engine {

void AdNetworkPump::beginFrame() {
    AdNetwork::instance().deliverDue();
}

} // namespace engine

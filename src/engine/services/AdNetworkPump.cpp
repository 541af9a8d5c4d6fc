#include "engine/services/AdNetworkPump.h"

#include "engine/core/Time.h"
#include "engine/services/AdNetwork.h"

namespace engine {

void AdNetworkPump::frameStart() {
    const std::uint64_t frame = Time::frameCount();
    if (m_delivered && frame == m_lastFrame) return;
    m_delivered = true;
    m_lastFrame = frame;
    AdNetwork::instance().deliverDue();
}

} // namespace engine

/*
 * Keeps one due time between calls: with period 0.1 and 1.00 due, a call at 1.04 waits 0 and makes
 * 1.10 due next.
 */
#include "engine/render/FramePacer.h"

namespace engine {

double FramePacer::wait(double now, double period) {
    if (m_due < 0.0 || now >= m_due + period) {
        m_due = now + period;
        return 0.0;
    }
    double wait = now < m_due ? m_due - now : 0.0;
    m_due += period;
    return wait;
}

} // namespace engine

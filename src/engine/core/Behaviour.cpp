/*
 * Hands delayed calls and coroutines to the scene, which keeps them under this behaviour as owner.
 * Those methods therefore need an attached behaviour; setEnabled() also works before that and then
 * just stores the flag.
 */
#include "engine/core/Behaviour.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace engine {

void Behaviour::setEnabled(bool enabled) {
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    if (isAttached()) scene().refresh(*this);
}

// The repeat rate of -1.0 marks a call that runs once.
void Behaviour::invoke(const std::string& name, double seconds, std::function<void()> fn) {
    scene().addInvoke(*this, name, seconds, -1.0, std::move(fn));
}

void Behaviour::invokeRepeating(const std::string& name, double seconds, double repeatRate,
                                std::function<void()> fn) {
    // The lower bound keeps a zero or negative rate from looking like the one-shot marker: 0
    // becomes 0.000001 seconds.
    scene().addInvoke(*this, name, seconds, std::max(repeatRate, 1e-6), std::move(fn));
}

// A null name matches every delayed call of this behaviour.
void Behaviour::cancelInvoke() { scene().cancelInvokes(*this, nullptr); }
void Behaviour::cancelInvoke(const std::string& name) { scene().cancelInvokes(*this, &name); }
bool Behaviour::isInvoking(const std::string& name) const { return scene().hasInvoke(*this, &name); }
bool Behaviour::isInvoking() const { return scene().hasInvoke(*this, nullptr); }

CoroutineId Behaviour::startCoroutine(Coroutine coroutine) {
    return scene().startCoroutine(*this, std::move(coroutine));
}
void Behaviour::stopCoroutine(CoroutineId id) { scene().stopCoroutine(*this, id); }
void Behaviour::stopAllCoroutines() { scene().stopAllCoroutines(*this); }

} // namespace engine

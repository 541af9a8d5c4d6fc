/*
 * Records the world pose and the optional body in start, then restores that pose from a delayed
 * coroutine.
 */
#include "world/ObjectResetter.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace QuarrixSDKSlim {

namespace {
constexpr float k_GameResetDelay = 1.0f;
}

void ObjectResetter::start() {
    originalPosition = transform().position();
    originalRotation = transform().rotation();
    m_Rigidbody = getComponent<engine::Rigidbody>();
}

void ObjectResetter::DelayedReset(float i_Delay) {
    // Calls don't replace each other: with a delay of 1, calls at 0 s and 0.5 s reset the object
    // at about 1 s and 1.5 s.
    startCoroutine(resetAfter(i_Delay));
}

void ObjectResetter::OnGameReset() {
    DelayedReset(k_GameResetDelay);
}

engine::Coroutine ObjectResetter::resetAfter(float i_Delay) {
    co_await engine::waitSeconds(i_Delay);
    transform().setPositionAndRotation(originalPosition, originalRotation);
    if (m_Rigidbody) {
        // Otherwise the body would carry its old motion on from the restored pose.
        m_Rigidbody->setVelocity(engine::Vec3(0.0f));
        m_Rigidbody->setAngularVelocity(engine::Vec3(0.0f));
    }
}

} // namespace QuarrixSDKSlim

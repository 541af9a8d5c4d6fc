/*
 * Turns an object a little on each tick; UpdateType lets one of three engine callbacks through to
 * rotate().
 */
#include "world/SimpleRotator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace glidepath {

void SimpleRotator::rotate() {
    // At Speed 90 about (0, 1, 0), a tick of 0.02 s turns the object 1.8 degrees.
    transform().rotate(RotationVector * Speed * engine::Time::deltaTime(), engine::Space::Self);
}

void SimpleRotator::update() {
    if (UpdateType == eUpdateType::Update) rotate();
}

void SimpleRotator::fixedUpdate() {
    if (UpdateType == eUpdateType::FixedUpdate) rotate();
}

void SimpleRotator::lateUpdate() {
    if (UpdateType == eUpdateType::LateUpdate) rotate();
}

void SimpleRotatorV2::update() {
    transform().rotate(RotationVector * Speed * engine::Time::deltaTime(), engine::Space::Self);
}

} // namespace glidepath

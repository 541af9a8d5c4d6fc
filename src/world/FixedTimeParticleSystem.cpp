/*
 * Play rewinds the effect and raises a flag, and fixedUpdate advances the simulation while that
 * flag stands.
 */
#include "world/FixedTimeParticleSystem.h"

#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

namespace glidepath {

void FixedTimeParticleSystem::Play() {
    if (ps) ps->simulate(0.0f, true, true);
    playing = true;
}

void FixedTimeParticleSystem::Stop() {
    // Nothing is rewound here; the next Play does that.
    playing = false;
}

void FixedTimeParticleSystem::fixedUpdate() {
    if (playing && ps) ps->simulate(engine::Time::fixedDeltaTime(), true, false);
}

} // namespace glidepath

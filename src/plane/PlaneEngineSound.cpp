/*
 * Derives a target pitch and loudness from the plane's speed and state each frame and eases the
 * audio source toward them. start sets the source looping silently and hands it to the sound
 * manager; update then does the rest. PitchFor and LoudnessFor are pure functions, so the
 * smoothing lives entirely in m_Pitch and m_Loudness.
 */
#include "plane/PlaneEngineSound.h"

#include <algorithm>
#include <cmath>

#include "core/config/GameConfig.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "plane/PlaneMovement.h"
#include "ui/sound/SoundManager.h"

namespace glidepath {

namespace {

float easeToward(float i_Value, float i_Target, float i_Rate, float i_Dt) {
    // The gap shrinks exponentially, so it never overshoots and does not depend on the frame rate.
    // At rate 3 over 0.1 s about 74% of the gap remains.
    return i_Target + (i_Value - i_Target) * std::exp(-i_Rate * i_Dt);
}

} // namespace

float PlaneEngineSound::cruiseSpeed() {
    const GameConfig* config = GameConfig::Instance();
    const float speed = config ? config->Player.MaxFlyingSpeed : PlayerVariablesEditor().MaxFlyingSpeed;
    return speed > 0.0f ? speed : 60.0f;
}

float PlaneEngineSound::PitchFor(float i_Speed, float i_CruiseSpeed) {
    // The floor of 1 prevents a division by zero.
    const float share = std::max(0.0f, i_Speed) / std::max(1.0f, i_CruiseSpeed);
    if (share <= 1.0f) return k_IdlePitch + (k_CruisePitch - k_IdlePitch) * share;
    // Past cruising speed the note still climbs, ever less, toward the ceiling.
    const float over = 1.0f - std::exp(-(share - 1.0f) * 2.0f);
    // At 1.5 times cruising speed, over is about 0.63 and the pitch about 1.47.
    return k_CruisePitch + (k_MaxPitch - k_CruisePitch) * over;
}

float PlaneEngineSound::LoudnessFor(ePlaneState i_State, float i_Speed, float i_CruiseSpeed) {
    switch (i_State) {
    case ePlaneState::PlaneCrashed:
    case ePlaneState::EmptyFuel: // the engine has stopped
        return 0.0f;
    default:
        break;
    }
    const float share = std::clamp(std::max(0.0f, i_Speed) / std::max(1.0f, i_CruiseSpeed), 0.0f, 1.0f);
    // Half of cruising speed gives 0.725.
    return k_IdleLoudness + (1.0f - k_IdleLoudness) * share;
}

void PlaneEngineSound::start() {
    engine::AudioSource* source = m_Source.get();
    if (!source) return;
    source->setLoop(true);
    source->setVolume(0.0f);
    source->setPitch(m_Pitch);
    source->play();
    if (!SoundManager::IsInstanceNull()) SoundManager::Instance().AddGameLoop(*source);
}

void PlaneEngineSound::update() {
    engine::AudioSource* source = m_Source.get();
    if (!source) return;
    // Without a plane these targets let the drone fade out.
    float pitch = k_IdlePitch, loudness = 0.0f;
    if (!PlaneMovement::IsInstanceNull()) {
        const PlaneMovement& plane = PlaneMovement::Instance();
        const float cruise = cruiseSpeed();
        pitch = PitchFor(plane.CurrentPlaneSpeed(), cruise);
        loudness = LoudnessFor(plane.CurrentPlaneState(), plane.CurrentPlaneSpeed(), cruise);
    }
    // A dying engine winds down in pitch as it fades.
    if (loudness == 0.0f) pitch = k_IdlePitch * 0.6f;
    const float dt = engine::Time::deltaTime();
    m_Pitch = easeToward(m_Pitch, pitch, k_PitchRate, dt);
    m_Loudness = easeToward(m_Loudness, loudness, k_LoudnessRate, dt);
    source->setPitch(m_Pitch);
    source->setVolume(m_MaxVolume * m_Loudness);
}

} // namespace glidepath

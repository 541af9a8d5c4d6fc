#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "plane/ePlaneState.h"

namespace engine {
class AudioSource;
}

namespace glidepath {

// The engine's drone: a looping source whose pitch and loudness follow the plane's speed and
// state, eased so that a sudden change (a boost, a crash) still sounds like a motor. It only
// reads the plane. The sound manager's effects switch mutes it with the other game sounds.
class PlaneEngineSound : public engine::Behaviour {
  public:
    // Pitch at a standstill, at cruising speed, and the ceiling a boost reaches toward.
    static constexpr float k_IdlePitch = 0.7f;
    static constexpr float k_CruisePitch = 1.25f;
    static constexpr float k_MaxPitch = 1.6f;
    // Loudness, as a share of m_MaxVolume, at a standstill.
    static constexpr float k_IdleLoudness = 0.45f;
    // How fast pitch and loudness close in on their targets, per second.
    static constexpr float k_PitchRate = 3.0f;
    static constexpr float k_LoudnessRate = 4.0f;

    // The drone's player (a looping clip) and its volume at full loudness.
    engine::Ref<engine::AudioSource> m_Source;
    float m_MaxVolume = 1.0f;

    // What the drone aims for at a speed, given the cruising (top normal) speed.
    static float PitchFor(float i_Speed, float i_CruiseSpeed);
    static float LoudnessFor(ePlaneState i_State, float i_Speed, float i_CruiseSpeed);

    float Pitch() const { return m_Pitch; }
    float Loudness() const { return m_Loudness; }

  protected:
    void start() override;
    void update() override;

  private:
    static float cruiseSpeed();

    float m_Pitch = k_IdlePitch;
    float m_Loudness = 0.0f;
};

} // namespace glidepath

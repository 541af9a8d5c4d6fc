#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "plane/ePlaneState.h"

namespace glidepath {

class PickupSphere;

// Gives the game's events their sounds through the sound manager, only by listening: the level
// events, and each frame what changed in the plane's public state (take-off, boost, refuelling,
// gear, touch-down, crash, a dry tank) and in the money pickups. A game reset puts everything
// back without a sound: the next frame just takes the new state as it is.
class GameEventSounds : public engine::Behaviour {
  public:
    // Peaks of the game sounds, as shares of full scale. The crash and the failure come
    // together, so the two fit in the game player's room side by side.
    static constexpr float k_PickupPeak = 0.2f;
    static constexpr float k_BoostPeak = 0.22f;
    static constexpr float k_RefuelPeak = 0.16f;
    static constexpr float k_GearPeak = 0.12f;
    static constexpr float k_TakeOffPeak = 0.14f;
    static constexpr float k_TouchDownPeak = 0.22f;
    static constexpr float k_CrashPeak = 0.25f;
    static constexpr float k_FuelEmptyPeak = 0.14f;
    static constexpr float k_LevelCompletedPeak = 0.18f;
    static constexpr float k_LevelFailedPeak = 0.14f;

    // Finds the pickups of every level built so far; a level built later calls it again.
    void FindPickups();

  protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

  private:
    struct PlaneLook {
        ePlaneState state;
        bool boosting;
        bool refueling;
        bool gearOpen;
    };
    static std::optional<PlaneLook> lookAtPlane();
    void comparePlane(const PlaneLook& i_Before, const PlaneLook& i_Now);
    void checkPickups(bool i_Sound);

    void OnGameReset();
    void OnLevelCompleted();
    void OnLevelFailed();

    std::optional<PlaneLook> m_Plane;
    std::vector<std::pair<engine::Ref<PickupSphere>, bool>> m_Pickups;
    bool m_Rebase = true;
};

} // namespace glidepath

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "devtools/FlightPath.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class GameObject;
} // namespace engine

namespace glidepath {

class FuelPlaneMovement;
class PlaneMovement;

// A player that never tires: it plays the levels through the same input as a person, one finger
// on the window. It taps to start, presses and drags the throttle lever's grip and the play
// area, and chooses its moves from what is on screen (the plane's position, attitude, speed,
// state and fuel gauge, the lever's readout, the tanker, the hints) and the level's flight path.
// It follows the path, docks under a tanker when the fuel would not last to the finish, lines
// up with the finish runway, lands and brakes, and taps through the result screens. It never
// moves the plane itself.
class Autopilot : public engine::Behaviour {
  public:
    // What the autopilot knows of one level beforehand: the way to fly it and where to land.
    struct Route {
        FlightPath path;
        engine::Vec3 runway{0.0f};
        float runwayLength = 0.0f;
    };

    // One per authored level, in play order.
    std::vector<Route> m_Routes;

    // Seconds the plane spent off the ground in the last level that ended (from leaving the
    // start runway to touching down or crashing); 0 before any.
    float AirSeconds() const { return m_AirSeconds; }

    // Where the finger rests to steer, and the box it may drag within before it lifts and comes
    // back down in the middle (window pixels, 540 x 960; clear of the lever and the buttons).
    static constexpr float k_SteerLeft = 40.0f;
    static constexpr float k_SteerRight = 350.0f;
    static constexpr float k_SteerTop = 170.0f;
    static constexpr float k_SteerBottom = 880.0f;

  protected:
    void update() override;

  private:
    enum class Phase { Cruise, TankerApproach, TankerClimb, Docked, Undock, Final };
    enum class Hold { None, Steer, Lever };
    enum class LeverStep { Idle, Press, Drag };

    struct Plan {
        engine::Vec3 goal{0.0f};
        float speed = 0.0f;
        float pitchLimit = 20.0f;
    };

    // The finger: at most one event per frame, as a hand would.
    void press(engine::Vec2 i_At, Hold i_Hold);
    void moveTo(engine::Vec2 i_At);
    void release();

    bool screenShown(std::string_view i_Name) const;
    void startLevel();
    void endLevel();
    bool tapButton(const engine::GameObject& i_Within, const char* i_Name);
    bool answerRateUs();
    const engine::GameObject* rateUsPopup() const;
    void fly(PlaneMovement& i_Plane);
    void resetFlight();
    bool closeHints();
    void resync(PlaneMovement& i_Plane);
    Plan plan(PlaneMovement& i_Plane);
    Plan planCruise(PlaneMovement& i_Plane, const Route& i_Route);
    Plan planFinal(PlaneMovement& i_Plane, const Route& i_Route);
    std::optional<Plan> planDocking(PlaneMovement& i_Plane, const Route& i_Route);
    FuelPlaneMovement* usableTanker(const PlaneMovement& i_Plane) const;
    // The current level's tankers, gathered once per level.
    const std::vector<engine::Ref<FuelPlaneMovement>>& levelTankers() const;
    bool needsFuel(const PlaneMovement& i_Plane, const Route& i_Route) const;
    void avoidTankers(const PlaneMovement& i_Plane, Plan& io_Plan) const;
    void trackMovers();
    void dodge(const PlaneMovement& i_Plane, Plan& io_Plan);
    void timeFlight(const PlaneMovement& i_Plane);
    bool driveLever(PlaneMovement& i_Plane, float i_Speed);
    void steer(PlaneMovement& i_Plane, const Plan& i_Plan);
    bool steeringTakes(const PlaneMovement& i_Plane) const;

    // The lever as the player sees it: the speed its readout stands for, and the grip on screen.
    std::optional<float> leverSpeed(const PlaneMovement& i_Plane) const;
    std::optional<engine::Vec2> gripOnScreen() const;
    // Degrees of target attitude per pixel of drag (yaw, pitch), as the game's input scales it.
    engine::Vec2 degreesPerPixel() const;
    const Route* route() const;

    bool m_Down = false;
    bool m_EventSent = false;
    Hold m_Hold = Hold::None;
    engine::Vec2 m_Finger{0.0f};
    float m_LastTap = -10.0f;
    float m_LastLever = -10.0f;

    Phase m_Phase = Phase::Cruise;
    LeverStep m_LeverStep = LeverStep::Idle;
    float m_LeverGoal = 0.0f;
    int m_LeverFrames = 0;
    std::optional<float> m_LeverStart;
    // The target attitude (pitch, yaw) the drags have set, in signed degrees.
    engine::Vec2 m_Target{0.0f};
    int m_LastState = -1;
    int m_LastGameState = -1;
    engine::Ref<FuelPlaneMovement> m_Tanker;

    // Everything solid that moves in the shown level (meteors, airliners, rockets, boulders), as
    // last seen, so its motion can be told from two sightings.
    struct Mover {
        engine::Ref<engine::Collider> collider;
        engine::Vec3 position{0.0f};
        engine::Vec3 velocity{0.0f};
        float radius = 1.0f;
        bool seen = false;
    };
    std::vector<Mover> m_Movers;
    int m_MoversLevel = -1;
    mutable std::vector<engine::Ref<FuelPlaneMovement>> m_Tankers;
    mutable engine::Ref<engine::GameObject> m_TankersLevel;
    mutable engine::Ref<engine::GameObject> m_RateUs;
    mutable std::uint64_t m_RateUsSearched = 0; // the hierarchy version of the last look
    float m_LastSighting = 0.0f;
    engine::Vec3 m_Dodge{0.0f};
    float m_DodgeUntil = -1.0f;

    float m_StillSince = 0.0f;
    float m_TakeOffTime = -1.0f;
    float m_AirSeconds = 0.0f;
};

} // namespace glidepath

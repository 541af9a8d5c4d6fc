#include "devtools/Autopilot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "core/GameManager.h"
#include "core/Level.h"
#include "core/LevelController.h"
#include "core/config/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/TextLabel3D.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "plane/AccelerationHandle.h"
#include "plane/CameraManager.h"
#include "plane/FuelPlaneMovement.h"
#include "plane/InputManager.h"
#include "plane/PlaneMovement.h"
#include "plane/Refueling.h"
#include "plane/Tutorial.h"
#include "ui/hud/HUDManager.h"

namespace glidepath {

namespace {

using engine::Vec2;
using engine::Vec3;
using QuarrixSDKSlim::eGameState;

// A tap anywhere on the welcome screen starts; the middle is clear of its buttons.
constexpr Vec2 k_StartTap{270.0f, 500.0f};
constexpr Vec2 k_SteerRest{195.0f, 525.0f};
constexpr float k_TapInterval = 0.5f;

// Flying.
constexpr float k_TakeOffSpeed = 46.0f;
constexpr float k_CruiseSpeed = 38.0f;
constexpr float k_ThriftySpeed = 30.0f;
constexpr float k_FinalSpeed = 30.0f;
constexpr float k_MaxYaw = 25.0f;
constexpr float k_MaxPitch = 20.0f;
constexpr float k_LandingPitch = 9.5f;
// The finger moves at most this far in one frame.
constexpr float k_MaxStep = 40.0f;

// The lever: how close its readout must come, and how often it is worth taking the finger off.
constexpr float k_LeverTolerance = 2.5f;
constexpr float k_LeverRest = 1.2f;
constexpr int k_LeverPatience = 90;

// Docking: the run-in below the tanker's drogue, and the fuel worth having at the finish.
constexpr float k_RunInDepth = 9.0f;
constexpr float k_RunInBehind = 28.0f;
constexpr float k_DockDeceleration = 20.0f;
constexpr float k_FinishReserve = 0.25f;
constexpr float k_TankerClearance = 22.0f;

// The final approach: the glide slope and where on the runway to aim.
constexpr float k_GlideSlope = 0.07f;
constexpr float k_AimBeyondThreshold = 60.0f;
constexpr float k_AimBelowRunway = 4.0f;

float signedAngle(float i_Degrees) {
    float a = std::fmod(i_Degrees, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a < -180.0f) a += 360.0f;
    return a;
}

const PlayerVariablesEditor& player() {
    static const PlayerVariablesEditor s_Defaults;
    const GameConfig* config = GameConfig::Instance();
    return config ? config->Player : s_Defaults;
}

const GamePlayVariablesEditor& gamePlay() {
    static const GamePlayVariablesEditor s_Defaults;
    const GameConfig* config = GameConfig::Instance();
    return config ? config->GamePlay : s_Defaults;
}

bool shown(const engine::Ref<engine::GameObject>& i_Object) {
    return i_Object && i_Object->activeInHierarchy();
}

// The fuel burnt per unit of distance at a speed, read off the gauge's fall as a player learns it.
float burnPerUnit(float i_Speed) {
    const GamePlayVariablesEditor& vars = gamePlay();
    float rate = GameManager::Remaping(i_Speed, player().MinFlyingSpeed + 1.0f, player().MaxFlyingSpeed,
                                       vars.FuelDecreaseSpeedMinimum, vars.FuelDecreaseSpeed);
    return std::clamp(rate, 0.0f, vars.FuelDecreaseSpeed) / std::max(i_Speed, 1.0f);
}

} // namespace

// ---- The finger ----

void Autopilot::press(Vec2 i_At, Hold i_Hold) {
    if (m_EventSent || m_Down) return;
    engine::Input::queuePointerDown(i_At);
    m_Down = true;
    m_Hold = i_Hold;
    m_Finger = i_At;
    m_EventSent = true;
}

void Autopilot::moveTo(Vec2 i_At) {
    if (m_EventSent || !m_Down) return;
    engine::Input::queuePointerMove(i_At);
    m_Finger = i_At;
    m_EventSent = true;
}

void Autopilot::release() {
    if (m_EventSent || !m_Down) return;
    engine::Input::queuePointerUp(m_Finger);
    m_Down = false;
    m_Hold = Hold::None;
    m_EventSent = true;
}

// ---- The game's road ----

void Autopilot::update() {
    m_EventSent = false;
    if (GameManager::IsInstanceNull()) return;
    eGameState state = GameManager::Instance().GameState;
    if (static_cast<int>(state) != m_LastGameState) {
        m_LastGameState = static_cast<int>(state);
        if (state == eGameState::Playing) resetFlight();
    }
    if (answerRateUs()) return;
    if (state == eGameState::Idle)
        startLevel();
    else if (state == eGameState::Playing && !PlaneMovement::IsInstanceNull())
        fly(PlaneMovement::Instance());
    else
        endLevel();
}

// On screen for the player: active, and not faded out.
bool Autopilot::screenShown(std::string_view i_Name) const {
    const engine::GameObject* screen = scene().find(i_Name);
    if (!screen || !screen->activeInHierarchy()) return false;
    const engine::CanvasGroup* group = screen->getComponent<engine::CanvasGroup>();
    return !group || group->alpha() > 0.99f;
}

void Autopilot::startLevel() {
    if (m_Down) {
        release();
        return;
    }
    if (!screenShown("Screen_Welcome") || engine::Time::time() - m_LastTap < k_TapInterval) return;
    m_LastTap = engine::Time::time();
    press(k_StartTap, Hold::None);
}

// A level that has ended leaves its result screen as soon as it can: "No thanks" on the reward
// and on the revive offer (the plain way on, never a video), a tap on the failed screen.
void Autopilot::endLevel() {
    if (m_Down) {
        release();
        return;
    }
    if (engine::Time::time() - m_LastTap < k_TapInterval) return;
    struct Exit {
        const char* screen;
        const char* button;
    };
    for (const Exit& exit : {Exit{"Screen_LevelCompleted", "No Thanks Button"},
                             Exit{"Screen_LevelFailedwithRevive", "No Thanks Button"},
                             Exit{"Screen_LevelFailed", "Tap To Restart"}}) {
        if (!screenShown(exit.screen)) continue;
        if (tapButton(*scene().find(exit.screen), exit.button)) return;
    }
}

// Presses the named button below i_Within when it is shown and takes taps.
bool Autopilot::tapButton(const engine::GameObject& i_Within, const char* i_Name) {
    const engine::GameObject* object = i_Within.findDeep(i_Name);
    const engine::Button* button = object ? object->getComponent<engine::Button>() : nullptr;
    const engine::RectTransform* rect = object ? object->getComponent<engine::RectTransform>() : nullptr;
    if (!button || !rect || !button->isActiveAndEnabled() || !button->isInteractable()) return false;
    m_LastTap = engine::Time::time();
    press(rect->windowRect().center(), Hold::None);
    return true;
}

// The rate-us popup covers everything while it shows; it is answered "Later".
// The popup is built once, as a root of the scene: it is looked for among the roots (switched off
// or not) after the hierarchy changed until found, and through the whole scene when it is no root.
const engine::GameObject* Autopilot::rateUsPopup() const {
    constexpr std::string_view k_Name = "RateUsPopUp";
    if (!m_RateUs || m_RateUs->name() != k_Name) {
        m_RateUs = nullptr;
        if (m_RateUsSearched != scene().hierarchyVersion()) {
            m_RateUsSearched = scene().hierarchyVersion();
            for (engine::Transform* root : scene().roots())
                if (root->gameObject().name() == k_Name) {
                    m_RateUs = engine::Ref<engine::GameObject>(root->gameObject());
                    break;
                }
        }
        if (!m_RateUs) return scene().find(k_Name);
    }
    return m_RateUs->activeInHierarchy() ? m_RateUs.get() : nullptr;
}

bool Autopilot::answerRateUs() {
    const engine::GameObject* popup = rateUsPopup();
    if (!popup || !popup->activeInHierarchy()) return false;
    if (m_Down) {
        release();
        return true;
    }
    if (engine::Time::time() - m_LastTap >= k_TapInterval) tapButton(*popup, "ButtonLater");
    return true;
}

void Autopilot::resetFlight() {
    m_Dodge = Vec3(0.0f);
    m_DodgeUntil = -1.0f;
    m_TakeOffTime = -1.0f;
    m_Phase = Phase::Cruise;
    m_LeverStep = LeverStep::Idle;
    m_Target = Vec2(0.0f);
    m_LastState = -1;
    m_Tanker = nullptr;
    m_LastLever = -10.0f;
}

const Autopilot::Route* Autopilot::route() const {
    if (LevelController::IsInstanceNull()) return nullptr;
    int index = LevelController::Instance().LevelNo();
    if (index < 0 || index >= static_cast<int>(m_Routes.size())) return nullptr;
    const Route& r = m_Routes[static_cast<std::size_t>(index)];
    return r.path.empty() ? nullptr : &r;
}

// Hints wait for a touch: lift the finger and put it down again.
bool Autopilot::closeHints() {
    if (HUDManager::IsInstanceNull() || !HUDManager::Instance().Tutorial) return false;
    const Tutorial& tutorial = *HUDManager::Instance().Tutorial;
    bool hint = shown(tutorial.m_TutorialFlying) || shown(tutorial.m_TutorialLanded) ||
                shown(tutorial.m_TutorialFuel) || shown(tutorial.m_RefuelingTutorial);
    if (!hint || engine::Time::time() - m_LastTap < k_TapInterval) return false;
    if (m_Down) {
        release();
    } else {
        m_LastTap = engine::Time::time();
        press(k_SteerRest, Hold::Steer);
    }
    return true;
}

void Autopilot::fly(PlaneMovement& i_Plane) {
    resync(i_Plane);
    trackMovers();
    timeFlight(i_Plane);
    if (m_LeverStep != LeverStep::Idle) {
        driveLever(i_Plane, m_LeverGoal);
        return;
    }
    if (closeHints()) return;
    ePlaneState state = i_Plane.CurrentPlaneState();
    if (state == ePlaneState::PlaneStart) {
        driveLever(i_Plane, k_TakeOffSpeed);
        return;
    }
    if (state == ePlaneState::PlaneLanded) {
        // Brakes: the lever to the bottom, which on the ground means a stop.
        if (!i_Plane.HasLanded())
            driveLever(i_Plane, 0.0f);
        else if (m_Down)
            release();
        return;
    }
    Plan next = plan(i_Plane);
    bool leverFree = state == ePlaneState::PlaneFlying;
    if (leverFree && driveLever(i_Plane, next.speed)) return;
    steer(i_Plane, next);
}

// What the drags have set is also what the game resets at its own moments.
void Autopilot::resync(PlaneMovement& i_Plane) {
    ePlaneState state = i_Plane.CurrentPlaneState();
    Vec3 euler = i_Plane.transform().eulerAngles();
    Vec2 attitude{signedAngle(euler.x), signedAngle(euler.y)};
    bool justLifted =
        m_LastState == static_cast<int>(ePlaneState::PlaneStart) && state == ePlaneState::PlaneFlying;
    m_LastState = static_cast<int>(state);
    float limit = player().MaxDirectionalLimit;
    if (justLifted) m_Target = attitude;
    if (state == ePlaneState::PlaneLanding) {
        limit = player().MaxDirectionLimitOnLanding;
        m_Target.y = attitude.y;
    }
    if (state == ePlaneState::EmptyFuel) m_Target.x = attitude.x;
    std::optional<float> lever = leverSpeed(i_Plane);
    bool gliding = i_Plane.CurrentPlaneSpeed() < player().MinFlyingSpeed &&
                   ((lever && *lever < player().MinFlyingSpeed) || i_Plane.CurrentFuel() == 0.0f);
    if (gliding) m_Target = attitude;
    // Once the plane has settled under a still finger, its attitude is the target itself: let
    // what was counted drift toward what is seen.
    bool steering = state == ePlaneState::PlaneFlying || state == ePlaneState::PlaneLanding;
    if (steering && m_Down && m_Hold == Hold::Steer && engine::Time::time() - m_StillSince > 1.0f)
        m_Target += (attitude - m_Target) * 0.05f;
    m_Target = glm::clamp(m_Target, Vec2(-limit), Vec2(limit));
}

// ---- Planning ----

Autopilot::Plan Autopilot::plan(PlaneMovement& i_Plane) {
    const Route* r = route();
    if (!r) {
        // A level without a path: keep level and straight.
        Plan p;
        p.goal = i_Plane.transform().position() + Vec3(0.0f, 0.0f, 100.0f);
        p.speed = k_CruiseSpeed;
        return p;
    }
    if (i_Plane.CurrentPlaneState() == ePlaneState::PlaneLanding) m_Phase = Phase::Final;
    if (m_Phase != Phase::Final) {
        if (std::optional<Plan> docking = planDocking(i_Plane, *r)) return *docking;
        if (r->path.progress(i_Plane.transform().position()) >= r->path.length() - 1.0f)
            m_Phase = Phase::Final;
    }
    if (m_Phase == Phase::Final) {
        Plan final = planFinal(i_Plane, *r);
        if (i_Plane.CurrentPlaneState() != ePlaneState::PlaneLanding) dodge(i_Plane, final);
        return final;
    }
    Plan cruise = planCruise(i_Plane, *r);
    avoidTankers(i_Plane, cruise);
    dodge(i_Plane, cruise);
    return cruise;
}

Autopilot::Plan Autopilot::planCruise(PlaneMovement& i_Plane, const Route& i_Route) {
    Vec3 position = i_Plane.transform().position();
    float speed = std::max(i_Plane.CurrentPlaneSpeed(), 20.0f);
    Plan p;
    p.goal = i_Route.path.pointAhead(position, std::max(50.0f, speed * 1.6f));
    // Slower flight goes further on a tank.
    float left = i_Route.path.length() - i_Route.path.progress(position);
    float need = left * burnPerUnit(k_CruiseSpeed);
    p.speed =
        i_Plane.CurrentFuel() - need < i_Plane.MaxFuel() * k_FinishReserve ? k_ThriftySpeed : k_CruiseSpeed;
    return p;
}

// Down the glide slope to a point a little past the threshold, then onto the runway.
Autopilot::Plan Autopilot::planFinal(PlaneMovement& i_Plane, const Route& i_Route) {
    Vec3 position = i_Plane.transform().position();
    Vec3 threshold = i_Route.runway - Vec3(0.0f, 0.0f, i_Route.runwayLength * 0.5f);
    Vec3 aim = threshold + Vec3(0.0f, 0.0f, k_AimBeyondThreshold);
    Plan p;
    p.speed = k_FinalSpeed;
    if (i_Plane.CurrentPlaneState() == ePlaneState::PlaneLanding || position.z > threshold.z) {
        // Over the runway: aim a little below its surface ahead of the plane, so the nose stays
        // down until the wheels are on it.
        p.goal =
            Vec3(i_Route.runway.x, i_Route.runway.y - k_AimBelowRunway, std::max(position.z, aim.z) + 35.0f);
        p.pitchLimit = k_LandingPitch;
        return p;
    }
    float out = threshold.z - position.z;
    float lookAhead = std::max(45.0f, i_Plane.CurrentPlaneSpeed() * 1.5f);
    float z = std::min(position.z + lookAhead, aim.z);
    float height = threshold.y + 4.0f + std::max(0.0f, threshold.z - z) * k_GlideSlope;
    // Line up early: aim at the centre line well before the threshold.
    p.goal = Vec3(i_Route.runway.x, height, z);
    if (out > 400.0f) p.speed = k_CruiseSpeed;
    return p;
}

const std::vector<engine::Ref<FuelPlaneMovement>>& Autopilot::levelTankers() const {
    engine::GameObject* level =
        LevelController::IsInstanceNull() || !LevelController::Instance().CurrentLevel()
            ? nullptr
            : &LevelController::Instance().CurrentLevel()->gameObject();
    if (m_TankersLevel.get() != level) {
        m_TankersLevel = engine::Ref<engine::GameObject>(level);
        m_Tankers.clear();
        if (level)
            for (FuelPlaneMovement* tanker : level->getComponentsInChildren<FuelPlaneMovement>(true))
                m_Tankers.emplace_back(tanker);
    }
    return m_Tankers;
}

FuelPlaneMovement* Autopilot::usableTanker(const PlaneMovement& i_Plane) const {
    Vec3 position = i_Plane.transform().position();
    for (const engine::Ref<FuelPlaneMovement>& ref : levelTankers()) {
        FuelPlaneMovement* tanker = ref.get();
        if (!tanker || !tanker->gameObject().activeInHierarchy()) continue;
        if (tanker->IsDone() || tanker->IsRefuelingComplete()) continue;
        if (tanker->transform().position().z < position.z - 10.0f) continue;
        return tanker;
    }
    return nullptr;
}

bool Autopilot::needsFuel(const PlaneMovement& i_Plane, const Route& i_Route) const {
    Vec3 position = i_Plane.transform().position();
    float left = i_Route.path.length() - i_Route.path.progress(position);
    float atFinish = i_Plane.CurrentFuel() - left * burnPerUnit(k_ThriftySpeed);
    return atFinish < i_Plane.MaxFuel() * k_FinishReserve;
}

std::optional<Autopilot::Plan> Autopilot::planDocking(PlaneMovement& i_Plane, const Route& i_Route) {
    ePlaneState state = i_Plane.CurrentPlaneState();
    FuelPlaneMovement* tanker = m_Tanker.get();
    if (m_Phase == Phase::Cruise) {
        if (!needsFuel(i_Plane, i_Route)) return std::nullopt;
        tanker = usableTanker(i_Plane);
        if (!tanker) return std::nullopt;
        m_Tanker = tanker;
        m_Phase = Phase::TankerApproach;
    }
    if (!tanker || (tanker->IsDone() && state != ePlaneState::Refueling) ||
        (tanker->IsRefuelingComplete() && m_Phase != Phase::Docked && m_Phase != Phase::Undock)) {
        m_Phase = Phase::Cruise;
        m_Tanker = nullptr;
        return std::nullopt;
    }
    const Refueling* volume = tanker->gameObject().getComponentInChildren<Refueling>();
    Vec3 drogue = volume && volume->m_AttachPoint ? volume->m_AttachPoint->transform().position()
                                                  : tanker->transform().position();
    Vec3 position = i_Plane.transform().position();
    Vec3 ahead = tanker->transform().forward();
    float speed = i_Plane.CurrentPlaneSpeed();
    float behind = glm::dot(drogue - position, ahead);
    Plan p;
    p.speed = tanker->CurrentSpeed() + 8.0f;

    if (state == ePlaneState::Refueling) {
        m_Phase = i_Plane.CurrentFuel() >= i_Plane.MaxFuel() - 3.0f || tanker->IsRefuelingComplete()
                      ? Phase::Undock
                      : Phase::Docked;
    } else if (m_Phase == Phase::Docked || m_Phase == Phase::Undock) {
        // Out of the zone: the visit is over.
        m_Phase = Phase::Cruise;
        m_Tanker = nullptr;
        return std::nullopt;
    }
    switch (m_Phase) {
    case Phase::TankerApproach: {
        float closing = std::max(speed - tanker->CurrentSpeed(), 0.0f);
        float climbTime = k_RunInDepth / std::max(speed * 0.2f, 1.0f);
        float stop = -behind + closing * climbTime + closing * closing / (2.0f * k_DockDeceleration);
        if (behind < k_RunInBehind * 0.5f && stop > -1.0f && std::abs(position.x - drogue.x) < 2.5f &&
            std::abs(position.y - (drogue.y - k_RunInDepth)) < 3.0f)
            m_Phase = Phase::TankerClimb;
        if (behind < -4.0f) {
            // Overshot under the tanker: give up on this one.
            m_Phase = Phase::Cruise;
            m_Tanker = nullptr;
            return std::nullopt;
        }
        float lead = std::clamp(behind - 6.0f, 15.0f, 60.0f);
        p.goal = Vec3(drogue.x, drogue.y - k_RunInDepth, position.z + lead);
        // Close quickly from afar, gently near.
        p.speed = behind > 120.0f  ? k_TakeOffSpeed
                  : behind > 60.0f ? k_CruiseSpeed
                                   : tanker->CurrentSpeed() + 8.0f;
        break;
    }
    case Phase::TankerClimb:
        p.goal = drogue + ahead * 14.0f;
        break;
    case Phase::Docked:
        p.goal = drogue + ahead * 25.0f;
        break;
    case Phase::Undock:
        // Drop away below: the tanker climbs off.
        p.goal = drogue + ahead * 20.0f - Vec3(0.0f, 12.0f, 0.0f);
        break;
    default:
        return std::nullopt;
    }
    return p;
}

// A tanker nobody docks with still flies along the level: pass it on the side.
void Autopilot::avoidTankers(const PlaneMovement& i_Plane, Plan& io_Plan) const {
    Vec3 position = i_Plane.transform().position();
    for (const engine::Ref<FuelPlaneMovement>& ref : levelTankers()) {
        FuelPlaneMovement* tanker = ref.get();
        if (!tanker || !tanker->gameObject().activeInHierarchy()) continue;
        Vec3 t = tanker->transform().position();
        float ahead = t.z - position.z;
        if (ahead < -30.0f || ahead > 160.0f) continue;
        if (std::abs(t.y - io_Plan.goal.y) > k_TankerClearance ||
            std::abs(t.x - io_Plan.goal.x) > k_TankerClearance)
            continue;
        float side = io_Plan.goal.x >= t.x ? 1.0f : -1.0f;
        io_Plan.goal.x = t.x + side * k_TankerClearance;
        io_Plan.goal.y = std::min(io_Plan.goal.y, t.y - 6.0f);
    }
}

void Autopilot::timeFlight(const PlaneMovement& i_Plane) {
    ePlaneState state = i_Plane.CurrentPlaneState();
    bool airborne = state != ePlaneState::PlaneStart && state != ePlaneState::PlaneLanded &&
                    state != ePlaneState::PlaneCrashed && state != ePlaneState::MenuState;
    if (airborne && m_TakeOffTime < 0.0f) m_TakeOffTime = engine::Time::time();
    if (!airborne && m_TakeOffTime >= 0.0f && state != ePlaneState::PlaneStart) {
        m_AirSeconds = engine::Time::time() - m_TakeOffTime;
        m_TakeOffTime = -1.0f;
    }
}

// What moves is watched from frame to frame: where it is now and how fast it goes.
void Autopilot::trackMovers() {
    if (LevelController::IsInstanceNull() || !LevelController::Instance().CurrentLevel()) return;
    int level = LevelController::Instance().LevelNo();
    if (level != m_MoversLevel) {
        m_MoversLevel = level;
        m_Movers.clear();
        for (engine::Collider* collider : LevelController::Instance()
                                              .CurrentLevel()
                                              ->gameObject()
                                              .getComponentsInChildren<engine::Collider>(true)) {
            if (collider->isTrigger() || !collider->attachedRigidbody()) continue;
            if (collider->gameObject().getComponentInParent<FuelPlaneMovement>()) continue;
            Vec3 scale = collider->transform().lossyScale();
            float size = std::max({scale.x, scale.y, scale.z});
            float radius = 2.0f;
            if (auto* box = dynamic_cast<engine::BoxCollider*>(collider))
                radius = glm::length(box->size() * scale) * 0.5f;
            else if (auto* sphere = dynamic_cast<engine::SphereCollider*>(collider))
                radius = sphere->radius() * size;
            else if (auto* capsule = dynamic_cast<engine::CapsuleCollider*>(collider))
                radius = std::max(capsule->radius(), capsule->height() * 0.5f) * size;
            m_Movers.push_back({collider, Vec3(0.0f), Vec3(0.0f), radius, false});
        }
    }
    float now = engine::Time::time();
    float dt = now - m_LastSighting;
    m_LastSighting = now;
    for (Mover& mover : m_Movers) {
        if (!mover.collider || !mover.collider->isActiveAndEnabled()) {
            mover.seen = false;
            continue;
        }
        Vec3 position = mover.collider->transform().position();
        if (mover.seen && dt > 0.0f)
            mover.velocity = (position - mover.position) / dt;
        else
            mover.velocity = Vec3(0.0f);
        mover.position = position;
        mover.seen = true;
    }
}

// Looks a few seconds ahead along the plane's course; when something moving would pass too close,
// the goal shifts up, down or aside, whichever keeps furthest from all of them.
void Autopilot::dodge(const PlaneMovement& i_Plane, Plan& io_Plan) {
    constexpr float k_Horizon = 3.5f;
    constexpr float k_Clearance = 9.0f;
    constexpr float k_Shift = 1.2f;
    Vec3 position = i_Plane.transform().position();
    float speed = std::max(i_Plane.CurrentPlaneSpeed(), 15.0f);
    Vec3 course = io_Plan.goal - position;
    course = glm::length(course) > 0.01f ? glm::normalize(course) : Vec3(0.0f, 0.0f, 1.0f);

    const Vec3 sideways = glm::normalize(Vec3(course.z, 0.0f, -course.x));
    const std::array<Vec3, 5> offsets{Vec3(0.0f), Vec3(0.0f, 18.0f, 0.0f), Vec3(0.0f, -14.0f, 0.0f),
                                      sideways * 22.0f, sideways * -22.0f};
    // The most the plane and a mover can close on each other within the horizon, beyond the
    // distance between them now; the bound is a little loose, to cover rounding.
    const float reachTime = k_Horizon + 0.2f;
    auto reach = [&](const Mover& i_Mover, const Vec3& i_Offset) {
        return (speed * glm::length(course) + glm::length(i_Mover.velocity)) * reachTime +
               glm::length(i_Offset);
    };
    // A mover that cannot come within `worst` of the plane leaves the smallest margin as it is.
    auto margin = [&](const Vec3& i_Offset) {
        float worst = std::numeric_limits<float>::max();
        for (const Mover& mover : m_Movers) {
            if (!mover.seen || glm::length(mover.velocity) < 0.5f) continue;
            float apart = glm::length(mover.position - position);
            if (apart > 400.0f) continue;
            if (apart - reach(mover, i_Offset) - mover.radius > worst + 1.0f) continue;
            for (float t = 0.0f; t <= k_Horizon; t += 0.1f) {
                Vec3 plane = position + course * speed * t + i_Offset * std::min(1.0f, t / k_Shift);
                Vec3 other = mover.position + mover.velocity * t;
                worst = std::min(worst, glm::length(plane - other) - mover.radius);
            }
        }
        return worst;
    };
    // Whether every mover keeps more than k_Clearance from the course straight on, as
    // margin(0) > k_Clearance tells, and done at the first that comes too close. Straight on, both
    // move in straight lines, so the nearest they come within the horizon has a closed form: a
    // mover that stays clear by more than rounding could matter is not followed step by step.
    auto clearAhead = [&] {
        for (const Mover& mover : m_Movers) {
            if (!mover.seen || glm::length(mover.velocity) < 0.5f) continue;
            if (glm::length(mover.position - position) > 400.0f) continue;
            Vec3 apart = position - mover.position;
            Vec3 closing = course * speed - mover.velocity;
            float rate = glm::dot(closing, closing);
            float when = rate > 0.0f ? std::clamp(-glm::dot(apart, closing) / rate, 0.0f, k_Horizon) : 0.0f;
            if (glm::length(apart + closing * when) - mover.radius > k_Clearance + 1.0f) continue;
            for (float t = 0.0f; t <= k_Horizon; t += 0.1f) {
                Vec3 plane = position + course * speed * t;
                Vec3 other = mover.position + mover.velocity * t;
                if (glm::length(plane - other) - mover.radius <= k_Clearance) return false;
            }
        }
        return true;
    };
    float now = engine::Time::time();
    if (now < m_DodgeUntil) {
        io_Plan.goal += m_Dodge;
        return;
    }
    if (clearAhead()) return;
    // The height over the ground only matters for a dodge downward, so it is measured only when
    // a dodge is being chosen.
    float ground = 0.0f;
    if (std::optional<engine::RaycastHit> hit = engine::Physics::raycast(
            scene(), position, Vec3(0.0f, -1.0f, 0.0f), 500.0f, i_Plane.m_DetectLayer))
        ground = hit->distance;
    float best = -std::numeric_limits<float>::max();
    for (const Vec3& offset : offsets) {
        if (offset.y < 0.0f && ground + offset.y < 10.0f) continue;
        float m = margin(offset);
        if (m > best + 0.5f) {
            best = m;
            m_Dodge = offset;
        }
    }
    m_DodgeUntil = now + 1.5f;
    io_Plan.goal += m_Dodge;
}

// ---- Hands on the controls ----

std::optional<float> Autopilot::leverSpeed(const PlaneMovement& i_Plane) const {
    if (CameraManager::IsInstanceNull()) return std::nullopt;
    AccelerationHandle* handle = CameraManager::Instance().Handle();
    if (!handle || !handle->m_Text) return std::nullopt;
    const std::string& text = handle->m_Text->text;
    int readout = 0;
    std::size_t digits = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) {
        readout = readout * 10 + (text[digits] - '0');
        ++digits;
    }
    if (digits == 0) return std::nullopt;
    const PlayerVariablesEditor& vars = player();
    float low = i_Plane.CurrentPlaneState() == ePlaneState::PlaneLanded ? 0.0f : vars.MinFlyingSpeed - 2.0f;
    float full = handle->m_SpeedMultiplier * vars.MaxFlyingSpeed;
    return low + static_cast<float>(readout) / std::max(full, 1.0f) * (vars.MaxFlyingSpeed - low);
}

std::optional<Vec2> Autopilot::gripOnScreen() const {
    if (CameraManager::IsInstanceNull()) return std::nullopt;
    AccelerationHandle* handle = CameraManager::Instance().Handle();
    engine::Camera* camera = engine::Camera::main(scene());
    if (!handle || !handle->m_Handle || !camera) return std::nullopt;
    Vec3 screen = camera->worldToScreenPoint(handle->m_Handle->transform().position());
    return Vec2(screen.x, screen.y);
}

// Starts or continues a lever movement toward i_Speed. False when the lever is already there
// (or was just set), so the finger is free for steering.
bool Autopilot::driveLever(PlaneMovement& i_Plane, float i_Speed) {
    std::optional<float> current = leverSpeed(i_Plane);
    if (!current) return false;
    const PlayerVariablesEditor& vars = player();
    float low = i_Plane.CurrentPlaneState() == ePlaneState::PlaneLanded ? 0.0f : vars.MinFlyingSpeed - 2.0f;
    float goal = std::clamp(i_Speed, low, vars.MaxFlyingSpeed);
    float error = goal - *current;
    if (m_LeverStep == LeverStep::Idle) {
        bool far = std::abs(error) > k_LeverTolerance || (goal <= low && *current > low);
        if (!far || engine::Time::time() - m_LastLever < k_LeverRest) return false;
        m_LeverStep = LeverStep::Press;
        m_LeverGoal = i_Speed;
        m_LeverFrames = 0;
        m_LeverStart.reset();
    }
    ++m_LeverFrames;
    switch (m_LeverStep) {
    case LeverStep::Press:
        if (m_Down) {
            release();
        } else if (std::optional<Vec2> grip = gripOnScreen()) {
            press(*grip, Hold::Lever);
            m_LeverStep = LeverStep::Drag;
            m_LeverStart = *current;
        }
        return true;
    case LeverStep::Drag: {
        bool there = goal <= low ? *current <= low + 0.01f : std::abs(error) <= 0.6f;
        // A press that missed the grip leaves the readout where it was: try again.
        bool missed = m_LeverFrames > 12 && m_LeverStart && std::abs(*current - *m_LeverStart) < 0.01f;
        if (there || missed || m_LeverFrames > k_LeverPatience) {
            if (m_Down) {
                release();
                return true;
            }
            m_LeverStep = missed && !there ? LeverStep::Press : LeverStep::Idle;
            m_LeverFrames = 0;
            m_LastLever = engine::Time::time();
            return m_LeverStep != LeverStep::Idle;
        }
        // The readout spans the lever's travel; move a share of the way each frame.
        float travel = 0.0f;
        if (AccelerationHandle* handle = CameraManager::Instance().Handle())
            if (engine::Camera* camera = engine::Camera::main(scene())) {
                engine::Transform& lever = handle->transform();
                Vec3 bottom = lever.transformPoint(Vec3(0.0f, handle->m_HandleLimit.x, 0.0f));
                Vec3 top = lever.transformPoint(Vec3(0.0f, handle->m_HandleLimit.y, 0.0f));
                travel = std::abs(camera->worldToScreenPoint(bottom).y - camera->worldToScreenPoint(top).y);
            }
        float pixels = error / (vars.MaxFlyingSpeed - low) * std::max(travel, 50.0f);
        float step = std::clamp(pixels * 0.5f, -12.0f, 12.0f);
        if (goal <= low) step = -12.0f;
        if (std::abs(step) < 1.0f) step = step < 0.0f ? -1.0f : 1.0f;
        moveTo(m_Finger - Vec2(0.0f, step));
        return true;
    }
    case LeverStep::Idle:
        break;
    }
    return false;
}

Vec2 Autopilot::degreesPerPixel() const {
    static const InputVariablesEditor s_Defaults;
    const InputVariablesEditor& input = GameConfig::Instance() ? GameConfig::Instance()->Input : s_Defaults;
    float dpi = 320.0f, scaling = 1.0f;
    if (!QuarrixSDKSlim::InputManager::IsInstanceNull()) {
        const auto& screen = QuarrixSDKSlim::InputManager::Instance().GetScreenData();
        if (screen.FinalDPI > 0.0f) dpi = screen.FinalDPI;
        scaling = screen.Scaling;
    }
    return input.DragSensitivity / dpi * scaling * scaling;
}

// Whether a drag of the play area turns the plane's target right now.
bool Autopilot::steeringTakes(const PlaneMovement& i_Plane) const {
    std::optional<float> lever = leverSpeed(i_Plane);
    switch (i_Plane.CurrentPlaneState()) {
    case ePlaneState::PlaneFlying:
        return lever && *lever > player().MinFlyingSpeed && !i_Plane.OnRefuelingTutorial();
    case ePlaneState::Refueling:
        return !i_Plane.IsBoosting();
    case ePlaneState::PlaneLanding:
        return i_Plane.CurrentPlaneSpeed() > player().MinFlyingSpeed;
    case ePlaneState::EmptyFuel:
        return true;
    default:
        return false;
    }
}

void Autopilot::steer(PlaneMovement& i_Plane, const Plan& i_Plan) {
    if (!m_Down) {
        press(k_SteerRest, Hold::Steer);
        return;
    }
    if (m_Hold != Hold::Steer) {
        release();
        return;
    }
    Vec3 position = i_Plane.transform().position();
    Vec3 to = i_Plan.goal - position;
    float flat = std::max(std::hypot(to.x, to.z), 1.0f);
    float yaw = std::clamp(glm::degrees(std::atan2(to.x, std::max(to.z, 1.0f))), -k_MaxYaw, k_MaxYaw);
    float limit = std::min(i_Plan.pitchLimit, k_MaxPitch);
    // A positive pitch lowers the nose.
    float pitch = std::clamp(-glm::degrees(std::atan2(to.y, flat)), -limit, limit);
    if (i_Plane.CurrentPlaneState() == ePlaneState::PlaneLanding) yaw = m_Target.y;

    Vec2 gain = degreesPerPixel();
    // Right drags turn right; down drags lower the nose (window y grows downward).
    Vec2 pixels{(yaw - m_Target.y) / gain.x, (pitch - m_Target.x) / gain.y};
    pixels = glm::clamp(pixels, Vec2(-k_MaxStep), Vec2(k_MaxStep));
    if (std::abs(pixels.x) < 0.5f && std::abs(pixels.y) < 0.5f) return;
    m_StillSince = engine::Time::time();
    Vec2 next = m_Finger + pixels;
    if (next.x < k_SteerLeft || next.x > k_SteerRight || next.y < k_SteerTop || next.y > k_SteerBottom) {
        // Out of room: lift the finger; it comes down in the middle next frame.
        release();
        return;
    }
    bool takes = steeringTakes(i_Plane);
    moveTo(next);
    if (!takes) return;
    float limitAngle = i_Plane.CurrentPlaneState() == ePlaneState::PlaneLanding
                           ? player().MaxDirectionLimitOnLanding
                           : player().MaxDirectionalLimit;
    m_Target += Vec2(pixels.y * gain.y, pixels.x * gain.x);
    m_Target = glm::clamp(m_Target, Vec2(-limitAngle), Vec2(limitAngle));
}

} // namespace glidepath

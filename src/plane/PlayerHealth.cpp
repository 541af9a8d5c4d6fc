/*
 * Collects a plane's breakable parts, explosion effects and trails, then takes them through reset,
 * level start and crash. AddPlaneDamage prepares the tree once: it adds the components, lets them
 * find each other and switches off contacts between the plane and its own parts. After that the
 * game events drive the trails and the reset, while DestroyPlane releases everything that
 * planeReset later puts back. The lists filled by SetRefs are what all of these steps work on.
 */
#include "plane/PlayerHealth.h"

#include <functional>

#include "core/GameManager.h"
#include "core/config/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "plane/PlaneMovement.h"
#include "plane/PlaneParts.h"

namespace glidepath {

namespace {
const std::string kPartsTag = "Parts";
} // namespace

// Without a loaded configuration the speed comes from a default-constructed variables object, so
// callers always get a value.
float PlayerHealth::PartExplodeSpeed() const {
    const GameConfig* config = GameConfig::Instance();
    return config ? config->GamePlay.PlanePartsExplodeSpeed
                  : GamePlayVariablesEditor{}.PlanePartsExplodeSpeed;
}

// Each list is cleared before it is filled, so a second run does not enter a part, effect or trail
// twice. Without the explosion child m_Explosion stays empty and Explode only sets its flag.
void PlayerHealth::SetRefs() {
    m_PlaneParts.clear();
    for (PlaneParts* part : gameObject().getComponentsInChildren<PlaneParts>(true))
        m_PlaneParts.emplace_back(part);
    m_Explosion.clear();
    if (engine::GameObject* effects = gameObject().findDeep(k_ExplosionChild))
        for (engine::ParticleSystem* system : effects->getComponentsInChildren<engine::ParticleSystem>(true))
            m_Explosion.emplace_back(system);
    m_Trails.clear();
    for (engine::TrailRenderer* trail : gameObject().getComponentsInChildren<engine::TrailRenderer>(true))
        m_Trails.emplace_back(trail);
    m_CenterPoint = transform().childCount() > 0 ? &transform().child(0).gameObject() : nullptr;
}

void PlayerHealth::onEnable() {
    QuarrixSDKSlim::GameManagerBase::OnGameReset.subscribe(this, &PlayerHealth::onGameReset);
    QuarrixSDKSlim::GameManagerBase::OnLevelStarted.subscribe(this, &PlayerHealth::onLevelStarted);
}

void PlayerHealth::onDisable() {
    QuarrixSDKSlim::GameManagerBase::OnGameReset.unsubscribe(this, &PlayerHealth::onGameReset);
    QuarrixSDKSlim::GameManagerBase::OnLevelStarted.unsubscribe(this, &PlayerHealth::onLevelStarted);
}

// Applies the reset state straight away, so the parts and trails do not have to wait for the first
// reset event.
void PlayerHealth::start() {
    onGameReset();
}

void PlayerHealth::onGameReset() {
    m_IsDead = false;
    m_IsExloded = false;
    planeReset();
}

void PlayerHealth::planeReset() {
    for (const auto& part : m_PlaneParts)
        if (part) part->ResetBodies();
    for (const auto& system : m_Explosion)
        if (system) system->stop(true, true);
    // A trail that keeps nothing shows nothing until the level starts.
    for (const auto& trail : m_Trails)
        if (trail) {
            trail->setEnabled(true);
            trail->time = 0.0f;
            trail->clear();
        }
}

void PlayerHealth::onLevelStarted() {
    for (const auto& trail : m_Trails)
        if (trail) {
            trail->setEnabled(true);
            trail->time = k_TrailTime;
        }
}

// The dead flag is set before anything else, so whatever runs from here already reads IsDead as
// true. The game manager is told last, once the parts are loose and the plane has been stopped.
void PlayerHealth::DestroyPlane() {
    m_IsDead = true;
    Explode();
    const engine::Vec3 centre =
        m_CenterPoint ? m_CenterPoint->transform().position() : transform().position();
    for (const auto& part : m_PlaneParts)
        if (part) part->DestroyPlanePart(centre);
    for (const auto& trail : m_Trails)
        if (trail) trail->setEnabled(false);
    if (!PlaneMovement::IsInstanceNull()) PlaneMovement::Instance().PlaneCrashed();
    if (!GameManager::IsInstanceNull()) GameManager::Instance().GameOver(true);
}

void PlayerHealth::Explode() {
    m_IsExloded = true;
    for (const auto& system : m_Explosion)
        if (system) system->play();
}

namespace {

// Climbs from the collider towards the plane's root and stops before it. A collider two levels
// below a PlaneParts object therefore counts as a part's, while one on the root itself never does.
bool isPartCollider(const engine::Collider& i_Collider, const engine::GameObject& i_Plane) {
    for (const engine::Transform* t = &i_Collider.transform(); t && &t->gameObject() != &i_Plane;
         t = t->parent())
        if (t->gameObject().getComponent<PlaneParts>()) return true;
    return false;
}

} // namespace

// The order matters: health and the PlaneParts components must exist before the parts look for
// their references, and health can list the parts only after they are added. Existing components
// are kept, so none is added twice.
PlayerHealth& AddPlaneDamage(engine::GameObject& i_Plane) {
    PlayerHealth* health = i_Plane.getComponent<PlayerHealth>();
    if (!health) health = &i_Plane.addComponent<PlayerHealth>();
    std::vector<engine::GameObject*> parts;
    const std::function<void(engine::GameObject&)> gather = [&](engine::GameObject& i_Object) {
        for (engine::Transform* child : i_Object.transform().children()) {
            engine::GameObject& object = child->gameObject();
            if (object.compareTag(kPartsTag)) parts.push_back(&object);
            // The search goes on below a match, so a tagged part nested in another part is found
            // too.
            gather(object);
        }
    };
    gather(i_Plane);
    for (engine::GameObject* part : parts)
        if (!part->getComponent<PlaneParts>()) part->addComponent<PlaneParts>();
    for (PlaneParts* part : i_Plane.getComponentsInChildren<PlaneParts>(true))
        part->SetRefs();
    health->SetRefs();

    std::vector<engine::Collider*> own;
    std::vector<engine::Collider*> pieces;
    for (engine::Collider* collider : i_Plane.getComponentsInChildren<engine::Collider>(true))
        (isPartCollider(*collider, i_Plane) ? pieces : own).push_back(collider);
    // Pairs every own collider with every part collider: 3 own and 5 part colliders make 15
    // ignored pairs. Contacts of parts with one another are not changed here.
    for (engine::Collider* a : own)
        for (engine::Collider* b : pieces)
            engine::Physics::ignoreCollision(*a, *b);
    return *health;
}

} // namespace glidepath

/*
 * Finds NaN and infinite values in watched scenes and records each object's path once, in the
 * findings and as an error in the log. Transform writes arrive through one static hook and are
 * passed to the watch of that scene, while body velocities are swept after each physics step. Both
 * end in report(), which drops paths it already knows.
 */
#include "devtools/NonFiniteWatch.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace glidepath {

namespace {

bool finite(const engine::Vec3& i_V) {
    return std::isfinite(i_V.x) && std::isfinite(i_V.y) && std::isfinite(i_V.z);
}

// Built from the object outwards: Wing under Plane under World gives "World/Plane/Wing".
std::string pathOf(const engine::Transform& i_Transform) {
    std::string path = i_Transform.gameObject().name();
    for (const engine::Transform* t = i_Transform.parent(); t; t = t->parent()) {
        std::string outer = t->gameObject().name();
        outer += '/';
        outer += path;
        path = std::move(outer);
    }
    return path;
}

} // namespace

NonFiniteWatch::NonFiniteWatch(engine::Scene& i_Scene, std::shared_ptr<Findings> i_Findings)
    : m_Scene(i_Scene), m_Findings(std::move(i_Findings)) {
    ++s_Watches;
    engine::Transform::setNonFiniteHook(&NonFiniteWatch::transformWritten);
}

NonFiniteWatch::~NonFiniteWatch() {
    // The hook is shared, so only the last watch clears it; with two watches alive, destroying one
    // leaves the other's checks running.
    if (--s_Watches == 0) engine::Transform::setNonFiniteHook(nullptr);
}

// Reported to the watch of the transform's own scene.
void NonFiniteWatch::transformWritten(const engine::Transform& i_Transform, const char* i_What) {
    if (NonFiniteWatch* watch = i_Transform.gameObject().scene().service<NonFiniteWatch>())
        watch->report(i_Transform, i_What);
}

// Bodies are few: all of them, every step.
void NonFiniteWatch::physicsStep() {
    if (const engine::PhysicsWorld* physics = m_Scene.service<engine::PhysicsWorld>())
        physics->forEachBody([this](const engine::Rigidbody& i_Body) {
            if (!finite(i_Body.velocity()))
                report(i_Body.transform(), "velocity");
            else if (!finite(i_Body.angularVelocity()))
                report(i_Body.transform(), "angular velocity");
        });
}

void NonFiniteWatch::report(const engine::Transform& i_Transform, const char* i_What) {
    std::string path = pathOf(i_Transform);
    // Same-named siblings share a path, so only the first is reported. The set is part of the
    // findings, so this holds across watches sharing them.
    if (!m_Findings->reported.insert(path).second) return;
    m_Findings->objects.push_back(path);
    std::string message = "non-finite ";
    message += i_What;
    message += " in ";
    message += path;
    engine::Log::notice(engine::LogType::Error, message);
}

} // namespace glidepath

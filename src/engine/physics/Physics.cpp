/*
 * Holds the process-wide layer names and collision matrix, and forwards scene queries and ignored
 * pairs to the scene's PhysicsWorld. Changing or resetting the matrix raises a revision number, so
 * a cached layer decision can be checked against detail::layerMatrixRevision(). None of this
 * shared state is locked.
 */
#include "engine/physics/Physics.h"

#include <array>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// The names and the matrix's revision; the matrix itself is Physics::s_collides.
struct Settings {
    std::array<std::string, Physics::kLayerCount> names;
    std::uint64_t revision = 0;

    Settings() { reset(); }
    // Raises the revision instead of zeroing it, so a number noted before the reset does not match
    // afterwards. Names set by the game are dropped.
    void reset() {
        names = {};
        names[0] = "Default";
        names[1] = "TransparentFX";
        names[2] = "Ignore Raycast";
        names[4] = "Water";
        names[5] = "UI";
        ++revision;
    }
};

// Built on first use, so static initialisers elsewhere can call it in any order.
Settings& settings() {
    static Settings s;
    return s;
}

bool validLayer(int layer) {
    return layer >= 0 && layer < Physics::kLayerCount;
}

} // namespace

std::uint64_t detail::layerMatrixRevision() {
    return settings().revision;
}

// Edits both rows because getIgnoreLayerCollision reads only the first layer's row. Ignoring 3 and
// 5 clears bit 5 of row 3 and bit 3 of row 5.
void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
    if (!validLayer(a) || !validLayer(b)) return;
    if (ignore) {
        s_collides[a] &= ~(1u << b);
        s_collides[b] &= ~(1u << a);
    } else {
        s_collides[a] |= 1u << b;
        s_collides[b] |= 1u << a;
    }
    ++settings().revision;
}

int Physics::nameToLayer(std::string_view name) {
    // Unnamed layers store an empty string, so without this check an empty name would match the
    // first of them, layer 3 by default. With duplicate names the lowest layer wins.
    if (name.empty()) return -1;
    const Settings& s = settings();
    for (int i = 0; i < kLayerCount; ++i)
        if (s.names[i] == name) return i;
    return -1;
}

std::string Physics::layerToName(int layer) {
    return validLayer(layer) ? settings().names[layer] : std::string();
}

// Leaves the revision alone, since names do not affect which layers collide.
void Physics::setLayerName(int layer, std::string name) {
    if (validLayer(layer)) settings().names[layer] = std::move(name);
}

// With the built-in names, "Water" and "UI" give bits 4 and 5, so 0x30. The -1 for an unknown name
// must be skipped because shifting by it is undefined.
std::uint32_t Physics::getMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (std::string_view n : names)
        if (int layer = nameToLayer(n); layer >= 0) mask |= 1u << layer;
    return mask;
}

void Physics::resetSettings() {
    s_collides = detail::allLayersColliding();
    settings().reset();
}

// The world comes from a's scene alone, so b should belong to the same scene.
void Physics::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    PhysicsWorld::of(a.scene()).ignoreCollision(a, b, ignore);
}

// An infinite maxDistance is passed on unchanged; it is not cut to kMaxQueryDistance here.
std::optional<RaycastHit> Physics::raycast(Scene& scene, const Vec3& origin, const Vec3& direction,
                                           float maxDistance, std::uint32_t layerMask,
                                           TriggerInteraction triggers) {
    return PhysicsWorld::of(scene).raycast(origin, direction, maxDistance, layerMask, triggers);
}

std::optional<RaycastHit> Physics::raycast(Scene& scene, const Ray& ray, float maxDistance,
                                           std::uint32_t layerMask, TriggerInteraction triggers) {
    return PhysicsWorld::of(scene).raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::raycastAll(Scene& scene, const Vec3& origin, const Vec3& direction,
                                            float maxDistance, std::uint32_t layerMask,
                                            TriggerInteraction triggers) {
    return PhysicsWorld::of(scene).raycastAll(origin, direction, maxDistance, layerMask, triggers);
}

std::optional<RaycastHit> Physics::sphereCast(Scene& scene, const Vec3& origin, float radius,
                                              const Vec3& direction, float maxDistance,
                                              std::uint32_t layerMask, TriggerInteraction triggers) {
    return PhysicsWorld::of(scene).sphereCast(origin, radius, direction, maxDistance, layerMask, triggers);
}

} // namespace engine

#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"

namespace engine {

class Scene;
class Collider;
class Rigidbody;

namespace detail {
// Every row of a collision matrix in which every layer collides with every other.
constexpr std::array<std::uint32_t, 32> allLayersColliding() {
    std::array<std::uint32_t, 32> rows{};
    rows.fill(0xffffffffu);
    return rows;
}
} // namespace detail

// Where a ray or sphere cast met a collider. The Refs read null once the collider is destroyed.
struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody; // null for a static collider
};

// Whether a query reports trigger colliders.
enum class TriggerInteraction { Collide, Ignore };

// Process-wide physics settings (layer names, the layer collision matrix) and the scene queries.
// Layers 0..31; everything collides with everything until told otherwise.
class Physics {
  public:
    static constexpr int kLayerCount = 32;
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr std::uint32_t kAllLayers = 0xffffffffu;
    // Every layer but "Ignore Raycast".
    static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Queries longer than this are cut to it, so "unlimited" rays stay finite for Bullet.
    static constexpr float kMaxQueryDistance = 100000.0f;
    static constexpr float kFixedStep = static_cast<float>(Time::kFixedDeltaTime);

    static Vec3 gravity() { return Vec3(0.0f, -9.81f, 0.0f); }

    // The 32x32 collision matrix, symmetric. Out-of-range layers are ignored.
    static void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    // Inline: the physics step asks for every pair it looks at.
    static bool getIgnoreLayerCollision(int layerA, int layerB) {
        if (static_cast<unsigned>(layerA) >= kLayerCount || static_cast<unsigned>(layerB) >= kLayerCount)
            return false;
        return !(s_collides[static_cast<unsigned>(layerA)] & (1u << static_cast<unsigned>(layerB)));
    }
    static bool layersCollide(int layerA, int layerB) { return !getIgnoreLayerCollision(layerA, layerB); }

    // Named layers: "Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5, plus the game's
    // own.
    static int nameToLayer(std::string_view name); // -1 when no layer has that name
    static std::string layerToName(int layer);     // empty when unnamed
    static void setLayerName(int layer, std::string name);
    // The mask of the named layers; unknown names add nothing.
    static std::uint32_t getMask(std::initializer_list<std::string_view> names);

    // Back to the built-in names and an all-colliding matrix (tests call this in SetUp).
    static void resetSettings();

    // Keeps two colliders from touching each other (and from reporting contacts), in their scene's world.
    static void ignoreCollision(Collider& a, Collider& b, bool ignore = true);

    // Queries on the scene's physics world; see PhysicsWorld for the details.
    static std::optional<RaycastHit> raycast(Scene& scene, const Vec3& origin, const Vec3& direction,
                                             float maxDistance = kInfinity,
                                             std::uint32_t layerMask = kDefaultRaycastLayers,
                                             TriggerInteraction triggers = TriggerInteraction::Collide);
    static std::optional<RaycastHit> raycast(Scene& scene, const Ray& ray, float maxDistance = kInfinity,
                                             std::uint32_t layerMask = kDefaultRaycastLayers,
                                             TriggerInteraction triggers = TriggerInteraction::Collide);
    static std::vector<RaycastHit> raycastAll(Scene& scene, const Vec3& origin, const Vec3& direction,
                                              float maxDistance = kInfinity,
                                              std::uint32_t layerMask = kDefaultRaycastLayers,
                                              TriggerInteraction triggers = TriggerInteraction::Collide);
    static std::optional<RaycastHit> sphereCast(Scene& scene, const Vec3& origin, float radius,
                                                const Vec3& direction, float maxDistance = kInfinity,
                                                std::uint32_t layerMask = kDefaultRaycastLayers,
                                                TriggerInteraction triggers = TriggerInteraction::Collide);

  private:
    // The collision matrix: bit b of row a is set while layers a and b collide.
    static inline constinit std::array<std::uint32_t, kLayerCount> s_collides = detail::allLayersColliding();
};

} // namespace engine

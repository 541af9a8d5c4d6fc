/*
 * Turns a checkpoint entry into a ring with a trigger across its opening. parseCheckPoint limits
 * the radius, and buildCheckPoint sizes the ring, trigger and arrows from that one value so that
 * they stay matched. The stripe textures and the arrows' mesh and material are made once and
 * shared, while each ring has a material of its own, so that changing its texture leaves the other
 * rings alone. The CheckPoint gets its references before the root is activated.
 */
#include "scene/pickups/CheckPointPrefab.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/json/Json.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "scene/LevelBuildContext.h"
#include "scene/LevelJson.h"
#include "scene/pickups/PickupParts.h"
#include "world/CheckPoint.h"
#include "scene/SharedMeshes.h"

namespace glidepath {

namespace {

using engine::Vec3;
using engine::Vec4;
namespace parts = pickupParts;

// The arrows sit 1.4 inside the opening, so the smallest ring still keeps them 1.6 from its
// centre.
constexpr float k_MinRadius = 3.0f;
constexpr float k_MaxRadius = 40.0f;
constexpr float k_Tube = 0.7f;
// Deep enough that no part crosses the opening between two physics steps, even boosting.
constexpr float k_TriggerDepth = 4.0f;
// Counts coloured and white stripes together. Keep it even, or two stripes of one colour meet
// where the texture closes round the ring.
constexpr int k_Stripes = 8;

const Vec4 k_WaitingColour{1.0f, 0.45f, 0.1f, 1.0f};
const Vec4 k_PassedColour{0.25f, 0.85f, 0.3f, 1.0f};
const Vec4 k_ArrowColour{1.0f, 0.85f, 0.15f, 1.0f};

struct RingKit {
    std::shared_ptr<engine::Texture> waiting = ringStripes(k_WaitingColour);
    std::shared_ptr<engine::Texture> passed = ringStripes(k_PassedColour);
    std::shared_ptr<engine::Mesh> arrow = SharedMeshes::cone(0.6f, 1.6f, 8);
    std::shared_ptr<engine::Material> arrowMaterial = parts::glowing(k_ArrowColour, 0.7f);
};

// The static is built on the first call, so no texture or mesh is created before a level needs a
// checkpoint.
const RingKit& kit() {
    static const RingKit s_Kit;
    return s_Kit;
}

} // namespace

std::shared_ptr<engine::Texture> ringStripes(const Vec4& i_Colour) {
    constexpr int k_Width = k_Stripes * 4, k_Height = 2;
    std::vector<std::uint8_t> pixels;
    pixels.reserve(k_Width * k_Height * 4);
    for (int y = 0; y < k_Height; ++y)
        for (int x = 0; x < k_Width; ++x) {
            // Each stripe is 4 pixels wide: x 0 to 3 is coloured, 4 to 7 white, and so on up to
            // 31.
            Vec4 c = (x / 4) % 2 == 0 ? i_Colour : Vec4(1.0f);
            // Channels must lie within 0 to 1: 0.45 becomes 115, but 1.5 would round to 383 and
            // wrap to 127 in a byte.
            for (int channel = 0; channel < 4; ++channel)
                pixels.push_back(static_cast<std::uint8_t>(std::lround(c[channel] * 255.0f)));
        }
    std::shared_ptr<engine::Texture> texture = engine::Texture::fromPixels(k_Width, k_Height, pixels.data());
    texture->filter = engine::TextureFilter::Nearest;
    return texture;
}

CheckPointData parseCheckPoint(const engine::JsonReader& i_Object) {
    i_Object.rejectUnknownKeys({"position", "yaw", "radius"});
    CheckPointData data;
    data.position = levelJson::requireVec3(i_Object, "position");
    data.yaw = i_Object.get<float>("yaw", data.yaw);
    data.radius = levelJson::inRangeOr(i_Object, "radius", k_MinRadius, k_MaxRadius, data.radius);
    return data;
}

CheckPoint& buildCheckPoint(engine::Scene& i_Scene, engine::GameObject& i_Level, const CheckPointData& i_Data,
                            const LevelBuildContext&) {
    const RingKit& k = kit();
    const float r = i_Data.radius;
    engine::GameObject& root = parts::markerRoot(i_Scene, "CheckPoint", i_Level, i_Data.position, i_Data.yaw);
    engine::BoxCollider& volume =
        root.addComponent<engine::BoxCollider>(Vec3(2.0f * r, 2.0f * r, k_TriggerDepth));
    volume.setIsTrigger(true);

    // The torus lies flat about y; pitched up, its opening faces along the heading.
    auto ringMaterial = parts::shiny(Vec4(1.0f), 0.35f);
    ringMaterial->texture = k.waiting;
    // The tube's centre line lies one tube radius further out, so the tube stays out of the
    // opening: radius 9 puts it at 9.7 and the inner edge at 9.
    engine::GameObject& ring =
        parts::meshChild(i_Scene, "Ring", root, SharedMeshes::torus(r + k_Tube, k_Tube, 24, 6), ringMaterial,
                         Vec3(0.0f), {90.0f, 0.0f, 0.0f});

    engine::GameObject& arrows = parts::child(i_Scene, "Arrows", root, Vec3(0.0f));
    for (int i = 0; i < 4; ++i) {
        // Quarter turns from the top: `out` is (0, 1), (1, 0), (0, -1), then (-1, 0).
        float a = static_cast<float>(i) * 0.5f * 3.14159265f;
        Vec3 out{std::sin(a), std::cos(a), 0.0f};
        engine::GameObject& arrow =
            parts::meshChild(i_Scene, "Arrow", arrows, k.arrow, k.arrowMaterial, out * (r - 1.4f));
        // The cone's tip (its local up) points at the ring's centre.
        arrow.transform().setLocalRotation(engine::lookRotation(engine::kForward, -out));
    }

    CheckPoint& checkPoint = root.addComponent<CheckPoint>();
    checkPoint.m_Collider = volume;
    checkPoint.m_Loot = parts::burst(i_Scene, "Loot", root, {1.0f, 0.85f, 0.3f, 1.0f}, 40, 14.0f, 0.8f);
    checkPoint.m_Arrows = arrows;
    // The first entry must be the texture the ring starts with, the second the one for a passed
    // ring.
    checkPoint.m_RingSprites = {k.waiting, k.passed};
    checkPoint.m_RingMesh = *ring.getComponent<engine::MeshRenderer>();
    root.setActive(true);
    return checkPoint;
}

} // namespace glidepath

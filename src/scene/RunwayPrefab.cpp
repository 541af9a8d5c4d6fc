/*
 * Builds the two runways of a level out of box slabs, painted marks and invisible trigger volumes.
 * Each slab is sunk by half its thickness, so its surface lies at height 0 of the object it hangs
 * from. At the start, the marks and the platform volume are children of the slab; at the finish,
 * the slab and the approach zone hang under a root with its own body and the Finish component,
 * which is also handed the marks and the arrow it controls. The "Runway" volume stands outside
 * that root.
 */
#include "scene/RunwayPrefab.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "world/Finish.h"
#include "world/StartPlatform.h"
#include "scene/SharedMeshes.h"

namespace glidepath {

namespace {

using engine::Vec3;
using engine::Vec4;

constexpr const char* k_RunwayTag = "Runway";
// A slab's origin is its middle, so its surface is half of this, 0.5, above it. Whatever is a
// child of a slab has to add that half to stand on the surface.
constexpr float k_SlabThickness = 1.0f;

// The mesh and the collider get the same size, so the plane rests on the surface that is drawn.
// The size goes into them and not into the transform's scale, so children of the slab can be
// placed in plain units.
engine::GameObject& slab(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject& i_Parent,
                         const Vec3& i_Size, const Vec3& i_Centre, const Vec4& i_Colour) {
    engine::GameObject& object = i_Scene.createObject(i_Name, &i_Parent);
    object.transform().setLocalPosition(i_Centre);
    object.addComponent<engine::MeshRenderer>(SharedMeshes::box(i_Size), engine::Material::create(i_Colour));
    object.addComponent<engine::BoxCollider>(i_Size);
    return object;
}

// Centre marks along a runway, drawn just above its surface.
void centreLine(engine::Scene& i_Scene, engine::GameObject& i_Runway, float i_Length, float i_TopY) {
    auto paint = engine::Material::create({0.95f, 0.95f, 0.9f, 1.0f});
    // Marks are 6 long and 16 apart, and their centres keep at least 8 from both ends. A length of
    // 100 gives six, at -42, -26, -10, 6, 22 and 38; a length of 16 or less gives none.
    for (float z = -i_Length * 0.5f + 8.0f; z < i_Length * 0.5f - 8.0f; z += 16.0f) {
        engine::GameObject& mark = i_Scene.createObject("Mark", &i_Runway);
        // Raised by 0.01 so the paint does not flicker against the slab. The marks have no
        // collider, so they are no bumps for the wheels.
        mark.transform().setLocalPosition({0.0f, i_TopY + 0.01f, z});
        mark.addComponent<engine::MeshRenderer>(SharedMeshes::box({0.6f, 0.01f, 6.0f}), paint);
    }
}

// A volume without a renderer: it reports what enters it but pushes nothing away. i_Centre is in
// the space of i_Parent.
engine::GameObject& trigger(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject& i_Parent,
                            const Vec3& i_Size, const Vec3& i_Centre) {
    engine::GameObject& object = i_Scene.createObject(i_Name, &i_Parent);
    object.setLayer(engine::Physics::kIgnoreRaycastLayer);
    object.transform().setLocalPosition(i_Centre);
    object.addComponent<engine::BoxCollider>(i_Size).setIsTrigger(true);
    return object;
}

} // namespace

engine::GameObject& buildStartRunway(engine::Scene& i_Scene, engine::GameObject& i_Parent,
                                     const StartRunwayFile& i_Runway) {
    Vec3 size{i_Runway.width, k_SlabThickness, i_Runway.length};
    // With a length of 200 the centre is at 100 - 15 = 85, so the slab runs from -15 behind the
    // start point to 185 ahead of it.
    Vec3 centre{0.0f, -k_SlabThickness * 0.5f, i_Runway.length * 0.5f - k_StartRunwayBack};
    engine::GameObject& runway =
        slab(i_Scene, "Start Runway", i_Parent, size, centre, {0.3f, 0.3f, 0.33f, 1.0f});
    centreLine(i_Scene, runway, i_Runway.length, k_SlabThickness * 0.5f);
    // The volume is a child of the slab, so its centre is 0.5 + 3 = 3.5 above the slab's middle;
    // it fills the 6 units right above the surface.
    trigger(i_Scene, "Start Platform", runway, {i_Runway.width, k_StartPlatformHeight, i_Runway.length},
            {0.0f, k_SlabThickness * 0.5f + k_StartPlatformHeight * 0.5f, 0.0f})
        .addComponent<StartPlatform>();
    return runway;
}

Finish& buildFinishRunway(engine::Scene& i_Scene, engine::GameObject& i_Parent,
                          const FinishRunwayFile& i_Runway) {
    engine::GameObject& root = i_Scene.createObject("Finish", &i_Parent);
    root.transform().setLocalPosition(i_Runway.position);
    // A body of its own, so the contacts of the slab and of the approach zone both reach Finish.
    engine::Rigidbody& body = root.addComponent<engine::Rigidbody>();
    body.setIsKinematic(true);
    body.setUseGravity(false);
    Finish& finish = root.addComponent<Finish>();

    Vec3 size{i_Runway.width, k_SlabThickness, i_Runway.length};
    engine::GameObject& surface = slab(i_Scene, "Surface", root, size, {0.0f, -k_SlabThickness * 0.5f, 0.0f},
                                       {0.28f, 0.28f, 0.31f, 1.0f});
    centreLine(i_Scene, surface, i_Runway.length, k_SlabThickness * 0.5f);
    // The zone ends with the runway and is lengthened only on the near side. For a length of 200
    // it is 360 long around -80, so it spans -260 to 100.
    trigger(i_Scene, "Approach", root,
            {i_Runway.width * 3.0f, k_ApproachHeight, i_Runway.length + k_ApproachLength},
            {0.0f, k_ApproachHeight * 0.5f, -k_ApproachLength * 0.5f});

    // Touch-down marks at the threshold; hidden once the plane has touched down.
    engine::GameObject& marks = i_Scene.createObject("LandDetector", &root);
    // The bars are 10 long, so they cover the stretch from 15 to 25 past the threshold. On a
    // runway 40 wide they are 10 wide at x = -12 and 12, clear of the centre line.
    marks.transform().setLocalPosition({0.0f, 0.02f, -i_Runway.length * 0.5f + 20.0f});
    auto paint = engine::Material::create({0.95f, 0.95f, 0.9f, 1.0f});
    for (float x : {-0.3f, 0.3f})
        i_Scene.createObject("Mark", &marks)
            .addComponent<engine::MeshRenderer>(SharedMeshes::box({i_Runway.width * 0.25f, 0.01f, 10.0f}),
                                                paint)
            .transform()
            .setLocalPosition({x * i_Runway.width, 0.0f, 0.0f});
    // Finish gets the parent of both bars, so one switch hides the pair.
    finish.m_LandDetector = marks;

    // A floating arrow over the runway's start.
    engine::GameObject& indicator = i_Scene.createObject("DestinationIndicator", &root);
    indicator.transform().setLocalPosition({0.0f, 12.0f, -i_Runway.length * 0.5f});
    // The cone's tip points up by default; half a turn about x makes it point down at the
    // threshold.
    indicator.transform().setLocalEulerAngles({180.0f, 0.0f, 0.0f});
    auto glow = engine::Material::create({1.0f, 0.8f, 0.1f, 1.0f});
    glow->emission = {0.8f, 0.6f, 0.05f};
    indicator.addComponent<engine::MeshRenderer>(SharedMeshes::cone(1.5f, 3.0f, 16), glow);
    finish.m_DestinationIndicator = indicator;

    // This hangs from i_Parent and not from the root, which keeps its contacts apart from those of
    // Finish's body. That is why the runway's position has to be added here by hand.
    engine::GameObject& volume =
        trigger(i_Scene, "Runway Volume", i_Parent, {size.x, k_RunwayVolumeHeight, size.z},
                i_Runway.position + Vec3(0.0f, k_RunwayVolumeHeight * 0.5f, 0.0f));
    volume.setTag(k_RunwayTag);
    return finish;
}

} // namespace glidepath

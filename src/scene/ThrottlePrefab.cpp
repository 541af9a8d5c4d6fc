#include "scene/ThrottlePrefab.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel3D.h"
#include "plane/AccelerationHandle.h"

namespace glidepath {

namespace {

// Lever proportions, local units (about world units: the lever is not scaled).
constexpr engine::Vec3 k_PlateSize{0.15f, 0.56f, 0.02f};
constexpr engine::Vec3 k_SlotSize{0.035f, 0.46f, 0.01f};
constexpr engine::Vec3 k_KnobSize{0.15f, 0.07f, 0.07f};
constexpr engine::Vec3 k_HighlightSize{0.19f, 0.11f, 0.075f};
// Larger than the knob, so a press a little beside it still takes the lever.
constexpr engine::Vec3 k_GripColliderSize{0.22f, 0.13f, 0.12f};
// Just above the plate.
constexpr float k_ReadoutHeight = 0.33f;
constexpr float k_ReadoutSize = 0.055f;
constexpr int k_TickCount = 5;

std::shared_ptr<engine::Material> material(engine::Vec4 i_Colour) {
    std::shared_ptr<engine::Material> result = engine::Material::create(i_Colour);
    // The lever belongs to the screen, not the world: the fog must not wash it out, and a glow
    // of its own colour keeps it readable whichever way the sun falls on the turning camera.
    result->fog = false;
    result->emission = engine::Vec3(i_Colour) * 0.5f;
    return result;
}

engine::GameObject& box(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject& i_Parent,
                        engine::Vec3 i_Size, engine::Vec3 i_Position,
                        std::shared_ptr<engine::Material> i_Material) {
    engine::GameObject& object = i_Scene.createObject(i_Name, &i_Parent);
    object.transform().setLocalPosition(i_Position);
    object.addComponent<engine::MeshRenderer>(engine::Mesh::box(i_Size), std::move(i_Material));
    return object;
}

void buildPlate(engine::Scene& i_Scene, engine::GameObject& i_Lever) {
    // The plate sits behind the knob (away from the camera), the slot between them.
    box(i_Scene, "Plate", i_Lever, k_PlateSize, {0.0f, 0.0f, 0.06f}, material({0.32f, 0.36f, 0.44f, 1.0f}));
    box(i_Scene, "Slot", i_Lever, k_SlotSize, {0.0f, 0.0f, 0.045f}, material({0.04f, 0.04f, 0.05f, 1.0f}));
    std::shared_ptr<engine::Material> tick = material({0.85f, 0.87f, 0.9f, 1.0f});
    for (int i = 0; i < k_TickCount; ++i) {
        float y = k_ThrottleHandleLimit.x +
                  (k_ThrottleHandleLimit.y - k_ThrottleHandleLimit.x) * float(i) / float(k_TickCount - 1);
        box(i_Scene, "Tick" + std::to_string(i), i_Lever, {0.03f, 0.008f, 0.005f}, {-0.05f, y, 0.048f}, tick);
    }
}

engine::GameObject& buildKnob(engine::Scene& i_Scene, engine::GameObject& i_Lever,
                              AccelerationHandle& o_Handle) {
    engine::GameObject& knob =
        box(i_Scene, "Handle", i_Lever, k_KnobSize, {0.0f, k_ThrottleHandleLimit.x, 0.0f},
            material({0.86f, 0.2f, 0.16f, 1.0f}));
    knob.setTag(AccelerationHandle::k_GripTag);
    // A trigger: the ray of a press finds it, while nothing in the world collides with it.
    knob.addComponent<engine::BoxCollider>(k_GripColliderSize).setIsTrigger(true);
    box(i_Scene, "Grip Stripe", knob, {0.13f, 0.015f, 0.005f}, {0.0f, 0.0f, -0.037f},
        material({1.0f, 0.85f, 0.8f, 1.0f}));

    std::shared_ptr<engine::Material> glow = material({1.0f, 0.86f, 0.2f, 0.45f});
    glow->transparent = true;
    glow->lit = false;
    glow->emission = {0.6f, 0.5f, 0.1f};
    engine::GameObject& highlight =
        box(i_Scene, "Highlight", knob, k_HighlightSize, engine::Vec3(0.0f), glow);
    o_Handle.m_Handle = engine::Ref<engine::GameObject>(knob);
    o_Handle.m_HandleMesh = engine::Ref<engine::MeshRenderer>(highlight.getComponent<engine::MeshRenderer>());
    return knob;
}

void buildReadout(engine::Scene& i_Scene, engine::GameObject& i_Lever, AccelerationHandle& o_Handle) {
    engine::GameObject& readout = i_Scene.createObject("Readout", &i_Lever);
    readout.transform().setLocalPosition({0.0f, k_ReadoutHeight, 0.0f});
    engine::TextLabel3D& text = readout.addComponent<engine::TextLabel3D>();
    text.size = k_ReadoutSize;
    text.colour = engine::Vec4(1.0f);
    o_Handle.m_Text = engine::Ref<engine::TextLabel3D>(text);
}

} // namespace

AccelerationHandle& buildThrottleLever(engine::Scene& i_Scene, engine::GameObject& i_MainCamera) {
    engine::GameObject& lever = i_Scene.createObject("AccelerationHandle", &i_MainCamera);
    lever.transform().setLocalPosition(k_ThrottleLocalPosition);
    AccelerationHandle& handle = lever.addComponent<AccelerationHandle>();
    handle.m_HandleLimit = k_ThrottleHandleLimit;
    buildPlate(i_Scene, lever);
    buildKnob(i_Scene, lever, handle);
    buildReadout(i_Scene, lever, handle);
    // In a running scene the lever woke before it had a knob and a readout.
    handle.ResetHandle();
    return handle;
}

} // namespace glidepath

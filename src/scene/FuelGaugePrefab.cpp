/*
 * Builds the fuel gauge as 3D objects parented to the main camera, so it keeps its place in the
 * view as the camera moves. A box carries a text label and a small sphere whose animator switches
 * between a steady and a blinking colour on one bool parameter. The panel stays inactive until its
 * component holds both the text and the animator.
 */
#include "scene/FuelGaugePrefab.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel3D.h"
#include "plane/FuelControlPanel.h"

namespace glidepath {

namespace {

constexpr engine::Vec3 k_PanelSize{0.2f, 0.11f, 0.02f};
constexpr float k_TextSize = 0.05f;
constexpr float k_LightRadius = 0.018f;
// One blink of the warning light, seconds.
constexpr float k_BlinkPeriod = 0.6f;

const engine::Vec4 k_PanelColour{0.1f, 0.11f, 0.13f, 1.0f};
const engine::Vec4 k_LightOff{0.25f, 0.05f, 0.05f, 1.0f};
const engine::Vec4 k_LightOn{1.0f, 0.1f, 0.08f, 1.0f};

// The gauge belongs to the screen, not the world: no fog, no shading.
std::shared_ptr<engine::Material> screenMaterial(const engine::Vec4& i_Colour) {
    // Each call makes a new material, so the colour animated on the light is not shared with the
    // panel.
    std::shared_ptr<engine::Material> result = engine::Material::create(i_Colour);
    result->fog = false;
    result->lit = false;
    return result;
}

// The blinking clip goes from dark at 0 s to bright at 0.3 s and back to dark at 0.6 s; equal
// first and last keys let it loop without a jump. The steady clip still needs its single key,
// which brings the light back to dark when a blink is cut short.
engine::AnimationClip lightClip(bool i_Blinking) {
    engine::AnimationTrack track;
    track.property = engine::AnimatedProperty::MaterialColour;
    if (i_Blinking)
        track.keys = {{0.0f, k_LightOff}, {k_BlinkPeriod * 0.5f, k_LightOn}, {k_BlinkPeriod, k_LightOff}};
    else
        track.keys = {{0.0f, k_LightOff}};
    engine::AnimationClip clip;
    clip.length = i_Blinking ? k_BlinkPeriod : 1.0f;
    clip.loop = i_Blinking;
    clip.tracks = {track};
    return clip;
}

engine::Animator& buildWarningLight(engine::Scene& i_Scene, engine::GameObject& i_Panel) {
    engine::GameObject& light = i_Scene.createObject("Warning", &i_Panel);
    // Works out to (0.07, 0.03, -0.015), the upper right of the panel. With a radius of 0.018 the
    // sphere stays inside the panel's edges at 0.1 and 0.055, and negative z brings it toward the
    // camera.
    light.transform().setLocalPosition(
        {k_PanelSize.x * 0.5f - 0.03f, k_PanelSize.y * 0.5f - 0.025f, -0.015f});
    light.addComponent<engine::MeshRenderer>(engine::Mesh::sphere(k_LightRadius, 12, 8),
                                             screenMaterial(k_LightOff));
    engine::Animator& animator = light.addComponent<engine::Animator>();
    animator.addState({"Off", lightClip(false), 1.0f});
    animator.addState({"Blink", lightClip(true), 1.0f});
    // Both transitions test the name the panel class declares, so renaming it there keeps the two
    // in step.
    const std::string parameter = FuelControlPanel::k_WarningParameter;
    animator.addTransition({"Off", "Blink", engine::AnimatorTransition::Condition::BoolTrue, parameter});
    animator.addTransition({"Blink", "Off", engine::AnimatorTransition::Condition::BoolFalse, parameter});
    return animator;
}

} // namespace

FuelControlPanel& buildFuelGauge(engine::Scene& i_Scene, engine::GameObject& i_MainCamera) {
    engine::GameObject& panel = i_Scene.createObject("FuelControlPanel", &i_MainCamera);
    panel.setActive(false);
    panel.transform().setLocalPosition(k_FuelGaugeLocalPosition);
    panel.addComponent<engine::MeshRenderer>(engine::Mesh::box(k_PanelSize), screenMaterial(k_PanelColour));

    engine::GameObject& textObject = i_Scene.createObject("FuelText", &panel);
    // In front of the panel (toward the camera), a little below the light.
    textObject.transform().setLocalPosition({-0.015f, -0.01f, -0.015f});
    engine::TextLabel3D& text = textObject.addComponent<engine::TextLabel3D>();
    text.size = k_TextSize;
    text.text = "100%";
    text.colour = FuelControlPanel::k_FullColour;

    engine::Animator& warning = buildWarningLight(i_Scene, panel);
    FuelControlPanel& gauge = panel.addComponent<FuelControlPanel>();
    gauge.m_FuelText = text;
    gauge.m_WarningAnim = warning;
    // Comes last so that the component wakes with both references already set.
    panel.setActive(true);
    return gauge;
}

} // namespace glidepath

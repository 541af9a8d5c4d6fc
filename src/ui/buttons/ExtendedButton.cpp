#include "ui/buttons/ExtendedButton.h"

#include <utility>

#include "core/Managers.h"
#include "core/config/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace QuarrixSDKSlim {

namespace {

template <class T>
std::vector<engine::Ref<T>> remapAll(const std::vector<engine::Ref<T>>& i_Refs,
                                     const engine::CloneMap& i_Map) {
    std::vector<engine::Ref<T>> mapped;
    mapped.reserve(i_Refs.size());
    for (const engine::Ref<T>& ref : i_Refs)
        mapped.push_back(i_Map.map(ref));
    return mapped;
}

// Records each graphic's colour while the button looks normal, then tints it.
template <class G>
void tintAll(const std::vector<engine::Ref<G>>& i_Graphics, std::vector<engine::Color>& io_Originals,
             bool i_Record, engine::Color i_Tint, const engine::Graphic* i_Skip) {
    io_Originals.resize(i_Graphics.size(), engine::Color(1.0f));
    for (std::size_t i = 0; i < i_Graphics.size(); ++i) {
        G* graphic = i_Graphics[i].get();
        if (!graphic) continue;
        if (i_Record) io_Originals[i] = graphic->color();
        if (graphic != i_Skip) graphic->setColor(io_Originals[i] * i_Tint);
    }
}

} // namespace

ExtendedButton::ExtendedButton(const ExtendedButton& other)
    : Cloneable(other), m_OneTimeSetup(false), m_CurrState(other.m_CurrState),
      CanDoScaleAnim(other.CanDoScaleAnim), ScaleSizeType(other.ScaleSizeType),
      CustomScale(other.CustomScale), CanDoHaptics(other.CanDoHaptics), HapticType(other.HapticType),
      ResetOnDisable(other.ResetOnDisable), m_OriginalScale(other.m_OriginalScale),
      m_Modules(other.m_Modules), m_ScalerObject(other.m_ScalerObject), m_CanvasGroup(other.m_CanvasGroup),
      m_OriginalImage(other.m_OriginalImage), m_Images(other.m_Images), m_Texts(other.m_Texts),
      m_TextsRich(other.m_TextsRich), m_ImagesOriginalColors(other.m_ImagesOriginalColors),
      m_TextsOriginalColors(other.m_TextsOriginalColors),
      m_TextsRichOriginalColors(other.m_TextsRichOriginalColors) {
    // Handlers belong to the screen that installed them; a copy starts without any.
}

void ExtendedButton::remapReferences(const engine::CloneMap& i_Map) {
    Cloneable::remapReferences(i_Map);
    m_Modules = remapAll(m_Modules, i_Map);
    m_ScalerObject = i_Map.map(m_ScalerObject);
    m_CanvasGroup = i_Map.map(m_CanvasGroup);
    m_OriginalImage = i_Map.map(m_OriginalImage);
    m_Images = remapAll(m_Images, i_Map);
    m_Texts = remapAll(m_Texts, i_Map);
    m_TextsRich = remapAll(m_TextsRich, i_Map);
}

const MenuVariablesEditorBase& ExtendedButton::MenuVars() const {
    static const glidepath::MenuVariablesEditor k_Defaults;
    if (const glidepath::GameConfig* config = glidepath::GameConfig::Instance()) return config->Menus;
    return k_Defaults;
}

void ExtendedButton::m_IsSetup(bool i_Value) {
    _IsSetup = i_Value;
    if (i_Value) firstTimeSetup();
}

void ExtendedButton::awake() {
    Cloneable::awake();
    firstTimeSetup();
}

void ExtendedButton::firstTimeSetup() {
    if (m_OneTimeSetup) return;
    m_OriginalScale = transform().localScale();
    if (MaterialOverride) {
        MaterialOverride = MaterialOverride->Copy();
        if (engine::UiImage* image = m_OriginalImage.get()) MaterialOverride->Use(*image);
    }
    for (const engine::Ref<ExtendedButtonModuleBehaviour>& module : m_Modules)
        if (module) UpdateModuleData(*module);
    m_OneTimeSetup = true;
}

void ExtendedButton::UpdateModuleData(ExtendedButtonModuleBehaviour& i_Module) {
    i_Module.SetData(MaterialOverride, colors());
}

void ExtendedButton::onEnable() {
    Cloneable::onEnable();
    // A feedback animation cut short by the disable must not carry on over the restored scale.
    m_FeedbackTween.kill();
    // A separate scaler object rests at unit scale, where every feedback animation ends.
    engine::GameObject* scaled = m_ScaledObject.get();
    if (scaled && scaled != &gameObject()) scaled->transform().setLocalScale(engine::Vec3(1.0f));
    transform().setLocalScale(m_OriginalScale);
}

void ExtendedButton::onDisable() {
    Cloneable::onDisable();
    if (_IsSetup && ResetOnDisable) ResetState();
}

void ExtendedButton::Setup(ClickHandler i_OnClick, PointerHandler i_OnDownEvent, PointerHandler i_OnUpEvent,
                           PointerHandler i_OnBeginDragEvent, PointerHandler i_OnDragEvent,
                           PointerHandler i_OnEndDragEvent,
                           InteractivityChangedCallback i_OnInteractivityChanged) {
    if (_IsSetup) return;
    m_IsSetup(true);
    SetEvents(std::move(i_OnClick), std::move(i_OnDownEvent), std::move(i_OnUpEvent),
              std::move(i_OnBeginDragEvent), std::move(i_OnDragEvent), std::move(i_OnEndDragEvent),
              std::move(i_OnInteractivityChanged));
    SetInteractable(true);
}

void ExtendedButton::SetEvents(ClickHandler i_OnClick, PointerHandler i_OnDownEvent,
                               PointerHandler i_OnUpEvent, PointerHandler i_OnBeginDragEvent,
                               PointerHandler i_OnDragEvent, PointerHandler i_OnEndDragEvent,
                               InteractivityChangedCallback i_OnInteractivityChanged) {
    if (i_OnClick) onClick.subscribe(std::move(i_OnClick));
    OnDownEvent = std::move(i_OnDownEvent);
    OnUpEvent = std::move(i_OnUpEvent);
    OnBeginDragEvent = std::move(i_OnBeginDragEvent);
    OnDragEvent = std::move(i_OnDragEvent);
    OnEndDragEvent = std::move(i_OnEndDragEvent);
    OnInteractivityChanged.clear();
    if (i_OnInteractivityChanged) OnInteractivityChanged.subscribe(std::move(i_OnInteractivityChanged));
}

void ExtendedButton::ResetState() {
    _IsSetup = false;
    onClick.clear();
    OnDownEvent = nullptr;
    OnUpEvent = nullptr;
    OnBeginDragEvent = nullptr;
    OnDragEvent = nullptr;
    OnEndDragEvent = nullptr;
    OnInteractivityChanged.clear();
    SetInteractable(false, eButtonInteractivityChangeReason::Reset);
}

void ExtendedButton::SetInteractable(bool i_Value) {
    SetInteractable(i_Value, eButtonInteractivityChangeReason::Manual);
}

void ExtendedButton::SetInteractable(bool i_Value, eButtonInteractivityChangeReason i_Reason) {
    const bool previous = interactable();
    setInteractable(i_Value);
    if (i_Reason != eButtonInteractivityChangeReason::Reset)
        SetAssetsState(i_Value ? eButtonState::Normal : eButtonState::Disabled);
    if (i_Value != previous) OnInteractivityChanged.raise(i_Value, i_Reason);
}

void ExtendedButton::SetGraphicsVisibility(bool i_Value) {
    if (engine::CanvasGroup* group = m_CanvasGroup.get()) group->setAlpha(i_Value ? 1.0f : 0.0f);
}

void ExtendedButton::SetAssetsState(eButtonState i_ButtonState) {
    for (const engine::Ref<ExtendedButtonModuleBehaviour>& module : m_Modules)
        if (module) module->SetState(i_ButtonState);
    const bool disabled = i_ButtonState == eButtonState::Disabled;
    if (MaterialOverride) MaterialOverride->SetFloat(k_MaterialID_Desaturated, disabled ? 1.0f : 0.0f);
    const engine::Color tint = disabled ? colors().disabled : engine::Color(1.0f);
    const bool record = m_CurrState == eButtonState::Normal;
    tintAll(m_Images, m_ImagesOriginalColors, record, tint, m_OriginalImage.get());
    tintAll(m_Texts, m_TextsOriginalColors, record, tint, nullptr);
    tintAll(m_TextsRich, m_TextsRichOriginalColors, record, tint, nullptr);
    m_CurrState = i_ButtonState;
}

engine::GameObject* ExtendedButton::scaleTarget() {
    if (engine::GameObject* scaler = m_ScalerObject.get()) return scaler;
    return &gameObject();
}

void ExtendedButton::DoInputFeedback(bool i_Down) {
    if (!isInteractable()) return;
    const MenuVariablesEditorBase& vars = MenuVars();
    engine::GameObject* target = scaleTarget();
    m_ScaledObject = target;
    if (CanDoScaleAnim && vars.ExtendedButtonCanDoScaleAnim) {
        engine::TweenManager::kill(*target);
        const bool punch = vars.ExtendedButtonScaleAnimType == eButtonScaleAnim::Punch;
        engine::Vec3 scale = CustomScale;
        if (ScaleSizeType != eButtonScaleSizeType::CustomScale)
            scale = engine::Vec3(1.0f) *
                    (punch ? vars.ExtendedButtonPunchScale : 1.0f + vars.ExtendedButtonPunchScale);
        engine::Transform& t = target->transform();
        if (punch) {
            if (i_Down)
                m_FeedbackTween = engine::tween::punchScale(t, scale, vars.ExtendedButtonPunchScaleDuration,
                                                            vars.ExtendedButtonPunchScaleVibrato,
                                                            vars.ExtendedButtonPunchScaleElasticity);
            else
                t.setLocalScale(engine::Vec3(1.0f));
        } else if (i_Down) {
            m_FeedbackTween = engine::tween::scale(t, scale, vars.ExtendedButtonPunchScaleDuration)
                                  .setEase(vars.ExtendedButtonPunchScaleEaseIn);
        } else {
            m_FeedbackTween =
                engine::tween::scale(t, engine::Vec3(1.0f), vars.ExtendedButtonPunchScaleDuration)
                    .setEase(vars.ExtendedButtonPunchScaleEaseOut);
        }
    }
    if (i_Down && CanDoHaptics && vars.ExtendedButtonCanDoHaptics && !glidepath::Managers::IsInstanceNull()) {
        if (IHapticManager* haptics = glidepath::Managers::Instance().Haptics())
            haptics->PlayHaptic(HapticType, false, true);
    }
}

void ExtendedButton::onPointerDown(const engine::PointerEventData& e) {
    Cloneable::onPointerDown(e);
    DoInputFeedback(true);
    if (OnDownEvent) OnDownEvent(e);
    if (onDown) onDown();
}

void ExtendedButton::onPointerUp(const engine::PointerEventData& e) {
    Cloneable::onPointerUp(e);
    DoInputFeedback(false);
    if (OnUpEvent) OnUpEvent(e);
    if (onUp) onUp();
}

void ExtendedButton::onBeginDrag(const engine::PointerEventData& e) {
    Cloneable::onBeginDrag(e);
    if (OnBeginDragEvent) OnBeginDragEvent(e);
}

void ExtendedButton::onDrag(const engine::PointerEventData& e) {
    Cloneable::onDrag(e);
    if (OnDragEvent) OnDragEvent(e);
}

void ExtendedButton::onEndDrag(const engine::PointerEventData& e) {
    Cloneable::onEndDrag(e);
    if (OnEndDragEvent) OnEndDragEvent(e);
}

} // namespace QuarrixSDKSlim

#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/config/HapticTypes.h"
#include "core/config/MenuVariablesEditor.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ui/buttons/ButtonMaterial.h"
#include "ui/buttons/ExtendedButtonModuleBehaviour.h"
#include "ui/buttons/ExtendedButtonTypes.h"

namespace QuarrixSDKSlim {

// Every tappable control of the screens and the HUD: a button with tap feedback (a scale
// animation and a haptic), pointer handlers for code, a one-call Setup that a screen repeats at
// every opening (a second call before ResetState changes nothing), ResetState that strips the
// handlers when the screen closes, and a normal or disabled look applied to its images, texts
// and modules.
class ExtendedButton : public engine::Cloneable<ExtendedButton, engine::Button> {
  public:
    using ClickHandler = std::function<void()>;
    using PointerHandler = std::function<void(const engine::PointerEventData&)>;
    using InteractivityChangedCallback =
        std::function<void(bool i_Value, eButtonInteractivityChangeReason i_Reason)>;
    using InteractivityChangedEvent = engine::Event<bool, eButtonInteractivityChangeReason>;

    ExtendedButton() = default;
    ExtendedButton(const ExtendedButton& other);
    void remapReferences(const engine::CloneMap& i_Map) override;

    // Installs the handlers once and makes the button interactable.
    void Setup(ClickHandler i_OnClick = {}, PointerHandler i_OnDownEvent = {},
               PointerHandler i_OnUpEvent = {}, PointerHandler i_OnBeginDragEvent = {},
               PointerHandler i_OnDragEvent = {}, PointerHandler i_OnEndDragEvent = {},
               InteractivityChangedCallback i_OnInteractivityChanged = {});
    // Adds the click handler to the click listeners and replaces the other handlers (a missing
    // one means none).
    void SetEvents(ClickHandler i_OnClick = {}, PointerHandler i_OnDownEvent = {},
                   PointerHandler i_OnUpEvent = {}, PointerHandler i_OnBeginDragEvent = {},
                   PointerHandler i_OnDragEvent = {}, PointerHandler i_OnEndDragEvent = {},
                   InteractivityChangedCallback i_OnInteractivityChanged = {});

    virtual void ResetState();
    virtual void SetInteractable(bool i_Value);
    virtual void SetInteractable(bool i_Value, eButtonInteractivityChangeReason i_Reason);
    virtual void SetGraphicsVisibility(bool i_Value);
    virtual void SetAssetsState(eButtonState i_ButtonState);
    void UpdateModuleData(ExtendedButtonModuleBehaviour& i_Module);

    // Handlers are installed; setting it true runs the first-time setup.
    bool m_IsSetup() const { return _IsSetup; }
    void m_IsSetup(bool i_Value);

    const MenuVariablesEditorBase& MenuVars() const;

    // Pointer hooks: the platform button's step, then the feedback and the handlers.
    void onPointerDown(const engine::PointerEventData& e) override;
    void onPointerUp(const engine::PointerEventData& e) override;
    void onBeginDrag(const engine::PointerEventData& e) override;
    void onDrag(const engine::PointerEventData& e) override;
    void onEndDrag(const engine::PointerEventData& e) override;

    static constexpr const char* k_MaterialID_Desaturated = ButtonMaterial::k_Desaturate;

    bool m_OneTimeSetup = false;
    eButtonState m_CurrState = eButtonState::Normal;
    bool CanDoScaleAnim = true;
    eButtonScaleSizeType ScaleSizeType = eButtonScaleSizeType::Default;
    engine::Vec3 CustomScale{1.0f};
    bool CanDoHaptics = true;
    HapticTypes HapticType = HapticTypes::Selection;
    bool ResetOnDisable = true;
    // Replaced by the button's own copy at first-time setup; the main image and the modules that
    // copy it draw with it, greyed while the button is disabled.
    std::shared_ptr<ButtonMaterial> MaterialOverride;
    engine::Vec3 m_OriginalScale{1.0f};

    std::function<void()> onDown;
    std::function<void()> onUp;
    PointerHandler OnDownEvent;
    PointerHandler OnUpEvent;
    PointerHandler OnBeginDragEvent;
    PointerHandler OnDragEvent;
    PointerHandler OnEndDragEvent;
    InteractivityChangedEvent OnInteractivityChanged;

    std::vector<engine::Ref<ExtendedButtonModuleBehaviour>> m_Modules;
    engine::Ref<engine::GameObject> m_ScalerObject; // the button itself when unset
    engine::Ref<engine::CanvasGroup> m_CanvasGroup;
    engine::Ref<engine::UiImage> m_OriginalImage; // keeps its own colour in every state
    std::vector<engine::Ref<engine::UiImage>> m_Images;
    std::vector<engine::Ref<engine::Text>> m_Texts;
    std::vector<engine::Ref<engine::Text>> m_TextsRich;
    std::vector<engine::Color> m_ImagesOriginalColors;
    std::vector<engine::Color> m_TextsOriginalColors;
    std::vector<engine::Color> m_TextsRichOriginalColors;

  protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    virtual void firstTimeSetup();

    // The scale animation and haptic of a press (i_Down) or release.
    void DoInputFeedback(bool i_Down);

    bool _IsSetup = false;

  private:
    engine::GameObject* scaleTarget();

    engine::Ref<engine::GameObject> m_ScaledObject; // the object the running feedback scales
    engine::Tween m_FeedbackTween;
};

} // namespace QuarrixSDKSlim

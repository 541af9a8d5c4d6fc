#pragma once

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Button;
class CanvasGroup;
} // namespace engine

namespace glidepath {
class MenuVariablesEditor;
}

namespace QuarrixSDKSlim {
class ExtendedButton;
}

namespace QuarrixSDKSlim::MenuManagerV1 {

// A full-screen menu panel under the screens root. It is shown and hidden by fading the opacity
// group of its "Canvas Group" child and tells the menu manager when an opening or closing
// starts and ends; it counts as open only once its opening fade has completed.
class MenuScreenBase : public engine::Behaviour {
  public:
    // Scene values of each screen.
    bool DefaultAnimateOnOpen = true;
    bool DefaultAnimateOnClose = true;
    // Whether a game reset hides the screen (true) or shows it at full opacity (false).
    bool m_HideOnReset = true;

    // Found by SetRefs at authoring time.
    engine::Ref<engine::CanvasGroup> m_CanvasGroup;
    std::vector<engine::Ref<engine::Button>> m_AllPlainButtons;
    std::vector<bool> m_AllPlainButtonsOriginalInteractivity;
    std::vector<engine::Ref<ExtendedButton>> m_AllExtendedButtons;

    // The Menus group of the game configuration (its coded defaults when none is loaded).
    static const glidepath::MenuVariablesEditor& m_MenuVars();

    // The name a screen is registered under: its class name without namespaces.
    std::string ScreenName() const;
    static std::string ClassName(const std::type_info& i_Type);

    // Authoring: finds the opacity group and the buttons; the prefab code calls it once the
    // screen's tree is built. The validation hook runs the same.
    virtual void SetRefs();
    virtual void OnValidate();

    virtual void Reset();
    virtual void Open();
    virtual void Open(bool i_Animate);
    virtual void OpenAnim();
    virtual void OnScreenOpenEnd();
    virtual void Close();
    virtual void Close(bool i_Animate);
    virtual void CloseAnim();
    virtual void OnScreenCloseEnd();
    virtual void ResetButtonsState();
    virtual void ResetPlainButtonsToOriginalInteractivity();
    virtual void OpenDebug();
    virtual void CloseDebug();

    void OnScreenOpenStart();
    void OnScreenCloseStart();
    void SetButtonsInteractivity(bool i_Value);
    void SetButtonsInteractivityOn();
    // With the timer, the buttons come back on after RV_ButtonBlockDuration seconds whatever
    // happens to the screen meanwhile (a rewarded video may close it).
    void SetButtonsInteractivityOff(bool i_TurnOnWithTimer);

    bool AnimateOnOpen() const { return m_AnimateOnOpen; }
    bool AnimateOnClose() const { return m_AnimateOnClose; }

  protected:
    void awake() override {}
    void start() override {}
    void update() override {}
    void onEnable() override {}
    void onDisable() override {}

    bool m_AnimateOnOpen = false;
    bool m_AnimateOnClose = false;

  private:
    using FadeEnd = void (MenuScreenBase::*)();

    // Tweens the panel's opacity to i_End, then runs i_OnEnd (at once without a panel). A new
    // fade stops the one still running, so an opening and a closing never finish out of order;
    // the open list is settled as the stopped fade would have left it.
    void fade(float i_End, float i_Duration, FadeEnd i_OnEnd);
    void settleCutShortFade();

    engine::Tween m_Fade;
    // The end step of m_Fade while it runs; null once it completed.
    FadeEnd m_FadeEnd = nullptr;
};

} // namespace QuarrixSDKSlim::MenuManagerV1

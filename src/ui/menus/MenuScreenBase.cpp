#include "ui/menus/MenuScreenBase.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

#include "core/config/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/buttons/ExtendedButton.h"
#include "ui/menus/MenuManager.h"

namespace QuarrixSDKSlim::MenuManagerV1 {

namespace {

constexpr const char* k_CanvasGroupChild = "Canvas Group";
constexpr const char* k_ButtonsOnInvoke = "SetButtonsInteractivityOn";

// The screens report to the menu manager when there is one; a screen without a manager still
// shows and hides itself.
glidepath::MenuManager* menuManager() {
    return glidepath::MenuManager::IsInstanceNull() ? nullptr : &glidepath::MenuManager::Instance();
}

} // namespace

const glidepath::MenuVariablesEditor& MenuScreenBase::m_MenuVars() {
    static const glidepath::MenuVariablesEditor defaults;
    const glidepath::GameConfig* config = glidepath::GameConfig::Instance();
    return config ? config->Menus : defaults;
}

std::string MenuScreenBase::ClassName(const std::type_info& i_Type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(i_Type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? std::string(demangled.get()) : std::string(i_Type.name());
    std::size_t scope = name.rfind("::");
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

std::string MenuScreenBase::ScreenName() const {
    return ClassName(typeid(*this));
}

void MenuScreenBase::SetRefs() {
    engine::GameObject* group = gameObject().findDeep(k_CanvasGroupChild);
    m_CanvasGroup = group ? group->getComponent<engine::CanvasGroup>() : nullptr;

    m_AllExtendedButtons.clear();
    for (ExtendedButton* button : gameObject().getComponentsInChildren<ExtendedButton>(true))
        m_AllExtendedButtons.emplace_back(button);

    m_AllPlainButtons.clear();
    m_AllPlainButtonsOriginalInteractivity.clear();
    for (engine::Button* button : gameObject().getComponentsInChildren<engine::Button>(true)) {
        if (dynamic_cast<ExtendedButton*>(button)) continue;
        m_AllPlainButtons.emplace_back(button);
        m_AllPlainButtonsOriginalInteractivity.push_back(button->interactable());
    }
}

void MenuScreenBase::OnValidate() {
    SetRefs();
}

void MenuScreenBase::Reset() {
    gameObject().setActive(!m_HideOnReset);
    if (m_CanvasGroup) m_CanvasGroup->setAlpha(m_HideOnReset ? 0.0f : 1.0f);
}

void MenuScreenBase::Open() {
    Open(DefaultAnimateOnOpen);
}

void MenuScreenBase::Open(bool i_Animate) {
    m_AnimateOnOpen = i_Animate;
    OnScreenOpenStart();
    ResetPlainButtonsToOriginalInteractivity();
}

void MenuScreenBase::OnScreenOpenStart() {
    if (glidepath::MenuManager* manager = menuManager()) manager->OnMenu_ScreenOpenStart(*this);
    OpenAnim();
}

void MenuScreenBase::OpenAnim() {
    // Activation runs the enabled hook at once, where screens set up their buttons and texts.
    gameObject().setActive(true);
    if (m_CanvasGroup) m_CanvasGroup->setAlpha(0.0f);
    fade(1.0f, m_AnimateOnOpen ? m_MenuVars().ScreenFadeInDuration : 0.0f, &MenuScreenBase::OnScreenOpenEnd);
}

void MenuScreenBase::OnScreenOpenEnd() {
    if (glidepath::MenuManager* manager = menuManager()) manager->OnMenu_ScreenOpenEnd(*this);
}

void MenuScreenBase::Close() {
    Close(DefaultAnimateOnClose);
}

void MenuScreenBase::Close(bool i_Animate) {
    m_AnimateOnClose = i_Animate;
    OnScreenCloseStart();
}

void MenuScreenBase::OnScreenCloseStart() {
    if (glidepath::MenuManager* manager = menuManager()) manager->OnMenu_ScreenCloseStart(*this);
    // No button of a closing screen reacts any more.
    ResetButtonsState();
    CloseAnim();
}

void MenuScreenBase::CloseAnim() {
    fade(0.0f, m_AnimateOnClose ? m_MenuVars().ScreenFadeOutDuration : 0.0f,
         &MenuScreenBase::OnScreenCloseEnd);
}

void MenuScreenBase::OnScreenCloseEnd() {
    if (glidepath::MenuManager* manager = menuManager()) manager->OnMenu_ScreenCloseEnd(*this);
    gameObject().setActive(false);
}

void MenuScreenBase::fade(float i_End, float i_Duration, FadeEnd i_OnEnd) {
    settleCutShortFade();
    engine::Ref<engine::CanvasGroup> group = m_CanvasGroup;
    if (!group) {
        (this->*i_OnEnd)();
        return;
    }
    // Targeted at the screen, so a destroyed screen's fade dies with it and never calls back.
    // A zero-length fade completes on the next tween tick through the same completion step.
    m_FadeEnd = i_OnEnd;
    m_Fade = engine::tween::to([group] { return group ? group->alpha() : 0.0f; },
                               [group](const float& a) {
                                   if (group) group->setAlpha(a);
                               },
                               i_End, i_Duration)
                 .setTarget(*this)
                 .onComplete([this, i_OnEnd] {
                     m_FadeEnd = nullptr; // the end step may start the next fade
                     (this->*i_OnEnd)();
                 });
}

// A reopening during the closing fade would otherwise leave the screen listed once more than it
// was opened, and a later close would leave a hidden screen answering "open". Only the list is
// settled: the screen itself goes on with the new fade. A fade stopped from outside (the game
// loop kills every tween before a reset) is not cut short by the screen and is left alone.
void MenuScreenBase::settleCutShortFade() {
    FadeEnd end = std::exchange(m_FadeEnd, nullptr);
    bool running = m_Fade.isActive();
    m_Fade.kill();
    if (!end || !running) return;
    glidepath::MenuManager* manager = menuManager();
    if (!manager) return;
    if (end == &MenuScreenBase::OnScreenOpenEnd)
        manager->OnMenu_ScreenOpenEnd(*this);
    else if (end == &MenuScreenBase::OnScreenCloseEnd)
        manager->OnMenu_ScreenCloseEnd(*this);
}

void MenuScreenBase::ResetButtonsState() {
    for (const engine::Ref<ExtendedButton>& button : m_AllExtendedButtons)
        if (button) button->ResetState();
    for (const engine::Ref<engine::Button>& button : m_AllPlainButtons)
        if (button) button->setInteractable(false);
}

void MenuScreenBase::ResetPlainButtonsToOriginalInteractivity() {
    for (std::size_t i = 0; i < m_AllPlainButtons.size() && i < m_AllPlainButtonsOriginalInteractivity.size();
         ++i)
        if (m_AllPlainButtons[i])
            m_AllPlainButtons[i]->setInteractable(m_AllPlainButtonsOriginalInteractivity[i]);
}

void MenuScreenBase::SetButtonsInteractivity(bool i_Value) {
    for (const engine::Ref<ExtendedButton>& button : m_AllExtendedButtons)
        if (button) button->SetInteractable(i_Value);
    for (const engine::Ref<engine::Button>& button : m_AllPlainButtons)
        if (button) button->setInteractable(i_Value);
}

void MenuScreenBase::SetButtonsInteractivityOn() {
    SetButtonsInteractivity(true);
}

void MenuScreenBase::SetButtonsInteractivityOff(bool i_TurnOnWithTimer) {
    SetButtonsInteractivity(false);
    if (i_TurnOnWithTimer)
        invoke(k_ButtonsOnInvoke, m_MenuVars().RV_ButtonBlockDuration,
               [this] { SetButtonsInteractivityOn(); });
}

void MenuScreenBase::OpenDebug() {
    if (scene().started()) Open();
}

void MenuScreenBase::CloseDebug() {
    if (scene().started()) Close();
}

} // namespace QuarrixSDKSlim::MenuManagerV1

/*
 * Wires a consent panel: SetRefs looks up the buttons and labels by object name, onEnable gives
 * each button its handler, and Open fills the labels from the configuration. Accepting stores the
 * consent, closes the panel and raises a static event, while the two link buttons just open a URL
 * and leave the panel as it is. A child that is not found leaves an empty reference, which the
 * later steps skip.
 */
#include "ui/screens/Screen_GDPR.h"

#include "core/config/GameConfig.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "storage/StorageManager.h"
#include "ui/buttons/ExtendedButton.h"

namespace glidepath {

namespace {

// A missing child yields an empty reference, so one lookup that fails does not stop the others.
template <class T> engine::Ref<T> childComponent(engine::GameObject& i_Root, const char* i_Name) {
    engine::GameObject* child = i_Root.findDeep(i_Name);
    return child ? engine::Ref<T>(child->getComponent<T>()) : engine::Ref<T>();
}

void setLabel(const engine::Ref<engine::Text>& i_Label, const std::string& i_Text) {
    if (i_Label) i_Label->setText(i_Text);
}

} // namespace

const QuarrixSDKSlim::GDPRData& Screen_GDPR::m_Parameters() {
    return m_MenuVars().GDPR;
}

void Screen_GDPR::SetRefs() {
    MenuScreenBase::SetRefs();
    m_TermsOfServiceButton =
        childComponent<QuarrixSDKSlim::ExtendedButton>(gameObject(), "TermsOfServiceButton");
    m_PrivacyPolicyButton =
        childComponent<QuarrixSDKSlim::ExtendedButton>(gameObject(), "PrivacyPolicyButton");
    m_AcceptButton = childComponent<QuarrixSDKSlim::ExtendedButton>(gameObject(), "AcceptButton");
    m_TitleText = childComponent<engine::Text>(gameObject(), "Title");
    m_TermsOfServiceLinkText = childComponent<engine::Text>(gameObject(), "TermsOfService");
    m_PrivacyPolicyLinkText = childComponent<engine::Text>(gameObject(), "PrivacyPolicy");
    m_AgreeConditionText = childComponent<engine::Text>(gameObject(), "AgreeCondition");
    m_AcceptButtonText = childComponent<engine::Text>(gameObject(), "Accept");
}

void Screen_GDPR::onEnable() {
    MenuScreenBase::onEnable();
    if (m_AcceptButton) m_AcceptButton->Setup([this] { onAcceptButtonPressed(); });
    if (m_TermsOfServiceButton) m_TermsOfServiceButton->Setup([this] { onTermsOfServiceButtonPressed(); });
    if (m_PrivacyPolicyButton) m_PrivacyPolicyButton->Setup([this] { onPrivacyPolicyButtonPressed(); });
}

// The texts are read from the configuration on each call and not cached in the screen.
void Screen_GDPR::Open() {
    MenuScreenBase::Open();
    const QuarrixSDKSlim::GDPRData::TextData& text = m_Parameters().Text;
    setLabel(m_TitleText, text.TitleText);
    setLabel(m_PrivacyPolicyLinkText, text.PrivacyPolicyLinkText);
    setLabel(m_TermsOfServiceLinkText, text.TermsOfServiceLinkText);
    setLabel(m_AgreeConditionText, text.AgreeConditionText);
    setLabel(m_AcceptButtonText, text.AcceptButtonText);
}

// The consent is stored before the event is raised, so a listener can already rely on it. The
// event is static, so listeners need no reference to this screen.
void Screen_GDPR::onAcceptButtonPressed() {
    StorageManager::Instance().IsGDPRConsentGiven(true);
    Close();
    OnAcceptButtonPressed.raise();
}

void Screen_GDPR::onPrivacyPolicyButtonPressed() {
    engine::Application::openURL(m_Parameters().PrivacyPolicyURL);
}

void Screen_GDPR::onTermsOfServiceButtonPressed() {
    engine::Application::openURL(m_Parameters().TermsOfServiceURL);
}

} // namespace glidepath

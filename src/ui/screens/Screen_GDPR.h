#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "ui/menus/MenuScreenBase.h"

namespace engine {
class Text;
}

namespace QuarrixSDKSlim {
class ExtendedButton;
struct GDPRData;
} // namespace QuarrixSDKSlim

namespace glidepath {

// The terms-and-privacy consent panel. The game waits behind it until the player accepts;
// the consent is stored so later runs skip it.
class Screen_GDPR : public QuarrixSDKSlim::MenuManagerV1::MenuScreenBase {
  public:
    inline static engine::Event<> OnAcceptButtonPressed;

    engine::Ref<QuarrixSDKSlim::ExtendedButton> m_TermsOfServiceButton;
    engine::Ref<QuarrixSDKSlim::ExtendedButton> m_PrivacyPolicyButton;
    engine::Ref<QuarrixSDKSlim::ExtendedButton> m_AcceptButton;
    engine::Ref<engine::Text> m_TitleText;
    engine::Ref<engine::Text> m_TermsOfServiceLinkText;
    engine::Ref<engine::Text> m_PrivacyPolicyLinkText;
    engine::Ref<engine::Text> m_AgreeConditionText;
    engine::Ref<engine::Text> m_AcceptButtonText;

    // The consent settings of the Menus group.
    static const QuarrixSDKSlim::GDPRData& m_Parameters();

    void SetRefs() override;
    // Opening with the default animation also writes the configured texts; Open(bool) keeps
    // the labels as they are.
    using MenuScreenBase::Open;
    void Open() override;

    void onAcceptButtonPressed();
    void onPrivacyPolicyButtonPressed();
    void onTermsOfServiceButtonPressed();

  protected:
    void onEnable() override;
};

} // namespace glidepath

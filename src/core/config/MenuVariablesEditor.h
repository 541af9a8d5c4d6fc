/*
 * Holds the menu settings in two layers: the SDK base carries the screen, button, revive and
 * consent values, and the game's class adds its screen fades. These are plain fields with coded
 * defaults, and a name table spells out the button animation choices.
 */
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/tween/Ease.h"

namespace QuarrixSDKSlim {

enum class eButtonScaleAnim {
    ScaleInOut = 0,
    Punch = 1,
};

// The count of 2 is part of the type, so a new animation needs a row here and a larger count.
inline constexpr std::array<std::pair<std::string_view, eButtonScaleAnim>, 2> k_ButtonScaleAnimNames = {{
    {"ScaleInOut", eButtonScaleAnim::ScaleInOut},
    {"Punch", eButtonScaleAnim::Punch},
}};

// The consent screen's settings.
struct GDPRData {
    struct TextData {
        std::string TitleText = "We've updated our Terms";
        std::string TermsOfServiceLinkText = "Terms of Service";
        std::string PrivacyPolicyLinkText = "Privacy Policy";
        // The quoted word repeats the default of AcceptButtonText; change the two together.
        std::string AgreeConditionText = "By tapping \"Accept\" you agree to them";
        std::string AcceptButtonText = "Accept";
    };

    bool IsGDPRRequired = false;
    // Both addresses start empty, so they have to be configured before the links can lead
    // anywhere.
    std::string PrivacyPolicyURL;
    std::string TermsOfServiceURL;
    TextData Text;
};

class MenuVariablesEditorBase {
  public:
    virtual ~MenuVariablesEditorBase() = default;

    bool UseScreenSettings = false;
    bool OpenLevelFailedScreenAfterReviveScreen = false;
    float TimeToShowNoThanks = 2.0f;
    float ShowNoThanksDuration = 1.0f;
    engine::Ease ShowNoThanksEase = engine::Ease::InOutQuad;
    float RV_NeedleRotationDuration = 1.3f;
    engine::Ease RV_NeedleRotationEase = engine::Ease::InSine;
    float RV_ButtonBlockDuration = 3.0f;
    bool ExtendedButtonCanDoScaleAnim = false;
    bool ExtendedButtonCanDoHaptics = false;
    // Punch is the default although ScaleInOut has the value 0, and neither matters to a reader
    // that honours ExtendedButtonCanDoScaleAnim while it is false.
    eButtonScaleAnim ExtendedButtonScaleAnimType = eButtonScaleAnim::Punch;
    float ExtendedButtonPunchScale = 0.2f;
    float ExtendedButtonPunchScaleDuration = 0.25f;
    int ExtendedButtonPunchScaleVibrato = 7;
    float ExtendedButtonPunchScaleElasticity = 0.66f;
    engine::Ease ExtendedButtonPunchScaleEaseIn = engine::Ease::OutBack;
    engine::Ease ExtendedButtonPunchScaleEaseOut = engine::Ease::OutCubic;
    float TimeToAllowRevive = 10.0f;
    GDPRData GDPR;
};

} // namespace QuarrixSDKSlim

namespace glidepath {

class MenuVariablesEditor : public QuarrixSDKSlim::MenuVariablesEditorBase {
  public:
    float ScreenFadeInDuration = 0.25f;
    float ScreenFadeOutDuration = 0.15f;
};

} // namespace glidepath

#pragma once

#include <string>
#include <vector>

#include "core/config/GameSettings.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "ui/rateus/RateUsPopupSchema.h"

namespace engine {
class Button;
class GameObject;
class Text;
class UiImage;
} // namespace engine

namespace QuarrixSDKSlim {

// Asks the player for a star rating at the configured levels, once per level and never again
// after a no or a yes. It shows and hides its own canvas; a five-star yes opens the store page.
class RateUsPopUp : public engine::Behaviour {
  public:
    // Each asked level is written into the stored list as "_N_", so level 1 never matches 11.
    static std::string LevelMarker(int i_LevelId);

    engine::Ref<engine::Button> ButtonLater;
    engine::Ref<engine::Button> ButtonNo;
    engine::Ref<engine::Button> ButtonYes;
    // Active while the popup shows.
    engine::Ref<engine::GameObject> CanvasRoot;
    std::vector<RateUsPopupSchema> Schemas;
    RateUsPopupSchema SelectedSchema;
    // Lit stars and an enabled yes button from the start.
    bool StarsOnByDefault = false;
    engine::Ref<engine::UiImage> PanelBg;
    engine::Ref<engine::UiImage> TitleBg;
    engine::Ref<engine::Text> TitleText;
    std::vector<engine::Ref<engine::UiImage>> Stars;
    // Siblings in star order: a star's rank is its button's index among them.
    std::vector<engine::Ref<engine::Button>> StarsButtons;
    engine::Ref<engine::UiImage> YesButtonBg;
    engine::Ref<engine::Text> YesButtonTextColor;
    std::string Message = "This field is missing a reference.";
    bool m_RepaintCanvas = false;
    bool m_IsShownRateUs = false;

    ePopupMode RateUsPopupMode() const;
    const std::vector<int>& RateUsLevels() const;
    bool IsRateUsEnabled() const;
    std::string RateUsLevelsBlackList() const;
    void RateUsLevelsBlackList(const std::string& i_Value);
    bool IsAllowedToShow() const;
    void IsAllowedToShow(bool i_Value);
    int NumberOfStars() const;
    bool IsFiveStars() const;
    bool IsShown() const;
    // Show requests answered true this run.
    int ShownCount() const { return m_ShownCount; }

    // Shows the popup when this level and mode call for it; true only when it really showed.
    bool TryShowRateUsOnSpecificLevel(int i_LevelId, ePopupMode i_PopupMode);
    void ShowRateUs();
    void CloseRateUs();

    void StarButtonOnClick(engine::Button& i_Button);
    void ButtonLaterOnClick();
    void ButtonNoOnClick();
    void ButtonYesOnClick();

    // Authoring aids: every star lit or unlit as StarsOnByDefault says; a changed default redraws.
    void updateStarsSprites();
    void SetStarsOnByDefault(bool i_Value);
    // Puts a style on the popup's images and texts.
    void ApplySchema(const RateUsPopupSchema& i_Schema);

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    void logAnswer(const std::string& i_Answer, const int* i_Stars);

    int m_ShownCount = 0;
};

} // namespace QuarrixSDKSlim

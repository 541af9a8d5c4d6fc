/*
 * Decides whether a rate-us popup may open at a level, shows it by switching CanvasRoot, and
 * handles the answer. The gate reads settings, remote config and two stored values: the list of
 * asked levels and the allowed flag. Enabling the component resets the stars and hooks up the
 * buttons; a star tap repaints the row, and the rating is later read back from the star sprites
 * rather than from a counter. No and yes clear the allowed flag, later does not, and the three
 * answers are logged before the canvas closes.
 */
#include "ui/rateus/RateUsPopUp.h"

#include <algorithm>

#include "ads/AdsManagerBase.h"
#include "analytics/AnalyticsManagerBase.h"
#include "analytics/RemoteSettingsConfig.h"
#include "core/Managers.h"
#include "core/utils/Utils.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "storage/StorageManager.h"

namespace QuarrixSDKSlim {

namespace {

// The settings' groups, their coded defaults without loaded settings. No settings object of
// our own: every one alive would count as loaded.
const RateUsEditor& rateUsSettings() {
    // Function-local static, so the returned reference stays valid when no settings are loaded;
    // otherwise it points into the loaded object and lives as long as that does.
    static const RateUsEditor s_Defaults;
    const GameSettings* loaded = GameSettings::Instance();
    return loaded ? loaded->RateUs : s_Defaults;
}

const GeneralEditor& generalSettings() {
    static const GeneralEditor s_Defaults;
    const GameSettings* loaded = GameSettings::Instance();
    return loaded ? loaded->General : s_Defaults;
}

AnalyticsManagerBase* analytics() {
    // The instance is tested before it is asked for. A manager of another type comes out of the
    // cast as null, and logAnswer then skips the event.
    if (glidepath::Managers::IsInstanceNull()) return nullptr;
    return dynamic_cast<AnalyticsManagerBase*>(glidepath::Managers::Instance().Analytics.get());
}

} // namespace

std::string RateUsPopUp::LevelMarker(int i_LevelId) {
    std::string marker = "_";
    marker += std::to_string(i_LevelId);
    marker += '_';
    return marker;
}

ePopupMode RateUsPopUp::RateUsPopupMode() const {
    return rateUsSettings().RateUsPopupMode;
}
const std::vector<int>& RateUsPopUp::RateUsLevels() const {
    return rateUsSettings().RateUsLevels;
}
bool RateUsPopUp::IsRateUsEnabled() const {
    return AdsManagerBase::RemoteConfig().IsRateUsEnabled.Value();
}
std::string RateUsPopUp::RateUsLevelsBlackList() const {
    return StorageManagerBase::RateUsLevelsBlackList();
}
void RateUsPopUp::RateUsLevelsBlackList(const std::string& i_Value) {
    StorageManagerBase::RateUsLevelsBlackList(i_Value);
}
bool RateUsPopUp::IsAllowedToShow() const {
    return StorageManagerBase::IsAllowedToShow();
}
void RateUsPopUp::IsAllowedToShow(bool i_Value) {
    StorageManagerBase::IsAllowedToShow(i_Value);
}

// Rebuilds the rating by comparing star textures with the selected StarOn. Changing SelectedSchema
// to one with another texture without a repaint would make lit stars count as zero.
int RateUsPopUp::NumberOfStars() const {
    int lit = 0;
    for (const engine::Ref<engine::UiImage>& star : Stars)
        if (star && SelectedSchema.StarOn && star->sprite().texture == SelectedSchema.StarOn.texture) ++lit;
    return lit;
}

// Looks for an unlit star instead of counting to five: null entries are skipped, and an empty list
// gives true.
bool RateUsPopUp::IsFiveStars() const {
    for (const engine::Ref<engine::UiImage>& star : Stars)
        if (star && star->sprite().texture == SelectedSchema.StarOff.texture) return false;
    return true;
}

// Reads the canvas's own active flag, not that of its parents.
bool RateUsPopUp::IsShown() const {
    return CanvasRoot && CanvasRoot->activeSelf();
}

bool RateUsPopUp::TryShowRateUsOnSpecificLevel(int i_LevelId, ePopupMode i_PopupMode) {
    m_IsShownRateUs = false;
    const std::vector<int>& levels = RateUsLevels();
    const bool listed = std::find(levels.begin(), levels.end(), i_LevelId) != levels.end();
    const std::string marker = LevelMarker(i_LevelId);
    // All of these must hold: the remote switch is on, the mode equals the configured one, the
    // level is listed, its marker is not stored yet, and no yes or no was given before. With "_3_"
    // stored, level 3 is refused while level 13, looking for "_13_", still passes.
    if (!IsRateUsEnabled() || RateUsPopupMode() != i_PopupMode || !listed ||
        RateUsLevelsBlackList().find(marker) != std::string::npos || !IsAllowedToShow())
        return false;
    // Without a canvas nothing shows, and the level must stay askable.
    if (!CanvasRoot) return false;
    // Appended, not replaced: "_3_" followed by level 7 becomes "_3__7_". The marker is stored
    // whatever the answer will be, so even after "later" this level does not ask again.
    RateUsLevelsBlackList(RateUsLevelsBlackList() + marker);
    ShowRateUs();
    m_IsShownRateUs = IsShown();
    if (m_IsShownRateUs) ++m_ShownCount;
    return m_IsShownRateUs;
}

// Opens without the level, mode and allowed checks, and leaves m_ShownCount alone.
void RateUsPopUp::ShowRateUs() {
    if (CanvasRoot) CanvasRoot->setActive(true);
}

void RateUsPopUp::CloseRateUs() {
    if (CanvasRoot) CanvasRoot->setActive(false);
}

void RateUsPopUp::onEnable() {
    if (ButtonLater) ButtonLater->onClick.subscribe(this, &RateUsPopUp::ButtonLaterOnClick);
    if (ButtonNo) ButtonNo->onClick.subscribe(this, &RateUsPopUp::ButtonNoOnClick);
    if (ButtonYes) ButtonYes->onClick.subscribe(this, &RateUsPopUp::ButtonYesOnClick);
    // Every showing starts from the default stars, so the lit stars and the yes button agree.
    updateStarsSprites();
    if (!StarsOnByDefault && ButtonYes) ButtonYes->setInteractable(false);
    for (const engine::Ref<engine::Button>& star : StarsButtons) {
        if (!star) continue;
        engine::Ref<engine::Button> button = star;
        // The copied Ref tells the handler which star was tapped.
        star->onClick.subscribe(*this, [this, button] {
            if (button) StarButtonOnClick(*button);
        });
    }
}

void RateUsPopUp::onDisable() {
    if (ButtonLater) ButtonLater->onClick.unsubscribe(this, &RateUsPopUp::ButtonLaterOnClick);
    if (ButtonNo) ButtonNo->onClick.unsubscribe(this, &RateUsPopUp::ButtonNoOnClick);
    if (ButtonYes) ButtonYes->onClick.unsubscribe(this, &RateUsPopUp::ButtonYesOnClick);
    // clear() drops all handlers of a star button, as the lambdas have no member pointer to
    // unsubscribe by. Left in place, they would pile up with the next enable.
    for (const engine::Ref<engine::Button>& star : StarsButtons)
        if (star) star->onClick.clear();
}

void RateUsPopUp::StarButtonOnClick(engine::Button& i_Button) {
    if (ButtonYes) ButtonYes->setInteractable(true);
    // Ranks count from zero: tapping the third button gives 2 and lights Stars 0 to 2, which makes
    // a rating of 3. Another sibling placed before the buttons would shift the rank.
    const int rank = static_cast<int>(i_Button.transform().siblingIndex());
    for (std::size_t i = 0; i < Stars.size(); ++i)
        if (Stars[i]) Stars[i]->setSprite(int(i) <= rank ? SelectedSchema.StarOn : SelectedSchema.StarOff);
}

void RateUsPopUp::ButtonLaterOnClick() {
    logAnswer("Later", nullptr);
    CloseRateUs();
}

void RateUsPopUp::ButtonNoOnClick() {
    IsAllowedToShow(false);
    logAnswer("No", nullptr);
    CloseRateUs();
}

void RateUsPopUp::ButtonYesOnClick() {
    IsAllowedToShow(false);
    // Taken from the sprites while the popup is still open; the next enable paints the default
    // stars over them.
    const int stars = NumberOfStars();
    logAnswer("Yes", &stars);
    if (IsFiveStars()) Utils::OpenUrlStore(generalSettings().GooglePlayId, generalSettings().AppStoreId);
    CloseRateUs();
}

// A null i_Stars means the answer carries no rating and picks the overload without a count.
void RateUsPopUp::logAnswer(const std::string& i_Answer, const int* i_Stars) {
    AnalyticsManagerBase* manager = analytics();
    if (!manager) return;
    if (i_Stars)
        manager->LogRateUsEvent(i_Answer, *i_Stars);
    else
        manager->LogRateUsEvent(i_Answer);
}

void RateUsPopUp::updateStarsSprites() {
    for (const engine::Ref<engine::UiImage>& star : Stars)
        if (star) star->setSprite(StarsOnByDefault ? SelectedSchema.StarOn : SelectedSchema.StarOff);
}

// An unchanged value returns early, so a rating already tapped stays on screen. On a change, a
// visible canvas is switched off and on again, with m_RepaintCanvas true for just that span.
void RateUsPopUp::SetStarsOnByDefault(bool i_Value) {
    if (StarsOnByDefault == i_Value) return;
    StarsOnByDefault = i_Value;
    updateStarsSprites();
    m_RepaintCanvas = true;
    if (CanvasRoot && CanvasRoot->activeSelf()) {
        CanvasRoot->setActive(false);
        CanvasRoot->setActive(true);
    }
    m_RepaintCanvas = false;
}

// A null background sprite keeps the current image, while colours are applied regardless.
// SelectedSchema is set first because updateStarsSprites draws from it; that repaint also puts a
// rating already tapped back to the default stars.
void RateUsPopUp::ApplySchema(const RateUsPopupSchema& i_Schema) {
    SelectedSchema = i_Schema;
    if (PanelBg && i_Schema.PanelBg) PanelBg->setSprite(i_Schema.PanelBg);
    if (TitleBg && i_Schema.TitleBg) TitleBg->setSprite(i_Schema.TitleBg);
    if (TitleText) TitleText->setColor(i_Schema.TitleTextColor);
    if (YesButtonBg && i_Schema.YesButtonBg) YesButtonBg->setSprite(i_Schema.YesButtonBg);
    if (YesButtonTextColor) YesButtonTextColor->setColor(i_Schema.YesButtonTextColor);
    updateStarsSprites();
}

} // namespace QuarrixSDKSlim

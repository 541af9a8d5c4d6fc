/*
 * Forwards rate-us requests to the popup held in RateUsPopup. With no popup set, a level request
 * answers false, the style list comes back empty and the remaining calls do nothing.
 */
#include "ui/rateus/InteractionManager.h"

namespace QuarrixSDKSlim {

bool InteractionManager::TryShowRateUsOnSpecificLevel(int i_LevelId, ePopupMode i_PopupMode) {
    return RateUsPopup && RateUsPopup->TryShowRateUsOnSpecificLevel(i_LevelId, i_PopupMode);
}

void InteractionManager::ShowRateUsPopup() {
    if (RateUsPopup) RateUsPopup->ShowRateUs();
}

void InteractionManager::CloseRateUsPopup() {
    if (RateUsPopup) RateUsPopup->CloseRateUs();
}

const std::vector<RateUsPopupSchema>& InteractionManager::getSchemas() const {
    // Static, so the returned reference outlives the call.
    static const std::vector<RateUsPopupSchema> s_None;
    return RateUsPopup ? RateUsPopup->Schemas : s_None;
}

void InteractionManager::onSelectedSchema() {
    if (RateUsPopup) RateUsPopup->ApplySchema(SelectedSchema);
}

} // namespace QuarrixSDKSlim

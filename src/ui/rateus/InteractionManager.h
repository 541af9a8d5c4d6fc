#pragma once

#include <vector>

#include "core/GameLoopServices.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "ui/rateus/RateUsPopUp.h"

namespace QuarrixSDKSlim {

// The registry's host of the rate-us popup: the analytics manager asks it at level load and
// completion.
class InteractionManager : public engine::Behaviour, public IInteractionManager {
  public:
    engine::Ref<RateUsPopUp> RateUsPopup;
    RateUsPopupSchema SelectedSchema;

    bool TryShowRateUsOnSpecificLevel(int i_LevelId, ePopupMode i_PopupMode) override;
    void ShowRateUsPopup();
    void CloseRateUsPopup();
    const std::vector<RateUsPopupSchema>& getSchemas() const;
    // Gives the popup the selected style.
    void onSelectedSchema();
};

} // namespace QuarrixSDKSlim

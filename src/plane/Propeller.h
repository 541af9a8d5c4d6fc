#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace glidepath {

class Rotator;

// Spins a plane model's propeller through its rotator: from the moment the model is shown, until
// the level fails for good. The rotator's tween should carry a protected identifier, so that only
// this component and the model's showing start and stop it; a game reset shows model 0 afresh,
// which spins its propeller again.
class Propeller : public engine::Behaviour {
  public:
    engine::Ref<Rotator> m_Rotater;

    // Restarts the spin.
    void startPropeller();

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    void onLevelFailedNoContinue();
};

} // namespace glidepath

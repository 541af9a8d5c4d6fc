#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/runtime/SceneManager.h"

namespace glidepath {

// The loading scene's one component: prepares the game scene in the background while a progress
// bar fills, and switches to it no sooner than DelayToSwitchScene seconds after it is ready.
class Loader : public engine::Behaviour {
  public:
    std::string SceneName = "Game";
    // The progress bar's value, 0 to 1; the loading screen draws it.
    float Slider = 0.0f;
    float DelayToSwitchScene = 2.0f;

    bool IsInitStop() const { return m_IsInitStop; }
    bool IsSwitchAllowed() const { return m_IsSwitchAllowed; }

  protected:
    void awake() override;

  private:
    engine::Coroutine progress();
    engine::Coroutine loading();
    engine::Coroutine stop();

    bool m_IsInitStop = false;
    bool m_IsSwitchAllowed = false;
    std::shared_ptr<engine::AsyncSceneLoad> m_Load;
};

} // namespace glidepath

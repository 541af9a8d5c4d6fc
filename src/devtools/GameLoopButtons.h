#pragma once

#include <array>
#include <cstddef>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

namespace QuarrixSDKSlim {

// The game-loop buttons of development builds: the loop's seven simulate operations on screen,
// and a tab that folds them away (and says so in the debug group's ShowGameLoopButtons).
class GameLoopButtons : public engine::Behaviour {
  public:
    static constexpr std::size_t k_OperationCount = 7;
    // In the order the game loop hands its operations to the shortcuts.
    static constexpr std::array<const char*, k_OperationCount> k_Labels = {
        "COMPLETE", "FAIL+REVIVE", "FAIL", "PREV LEVEL", "NEXT LEVEL", "RESET LEVEL", "RESET GAME"};
    static constexpr const char* k_HideLabel = "HIDE";
    static constexpr const char* k_ShowLabel = "GAME LOOP";

    std::array<engine::Ref<engine::Button>, k_OperationCount> Buttons;
    engine::Ref<engine::GameObject> ButtonsPanel;
    engine::Ref<engine::Button> ToggleButton;
    engine::Ref<engine::Text> ToggleLabel;

    // Runs the game loop's simulate operation of that index; nothing without a game loop.
    static void Run(std::size_t i_Operation);
    void SetButtonsVisible(bool i_Visible);
    bool AreButtonsVisible() const;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    std::array<engine::Event<>::Token, k_OperationCount> m_Tokens{};
    engine::Event<>::Token m_ToggleToken = 0;
};

} // namespace QuarrixSDKSlim

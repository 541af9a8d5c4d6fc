/*
 * Links on-screen buttons to the game loop's simulate calls, and a toggle button to the visibility
 * of their panel. onEnable() subscribes and keeps the tokens, and onDisable() gives them back and
 * zeroes them, so a token of 0 marks a button without a subscription. The panel's own active flag
 * holds the visibility that the toggle reads and flips.
 */
#include "devtools/GameLoopButtons.h"

#include "core/GameManager.h"
#include "core/config/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace QuarrixSDKSlim {

void GameLoopButtons::Run(std::size_t i_Operation) {
    if (glidepath::GameManager::IsInstanceNull()) return;
    glidepath::GameManager& loop = glidepath::GameManager::Instance();
    // The index alone ties a button to its operation, so these cases must keep the order of
    // k_Labels and Buttons: 3 is PREV LEVEL in both.
    switch (i_Operation) {
    case 0:
        loop.SimulateLevelCompleted();
        break;
    case 1:
        loop.SimulateLevelFailedWithRevive();
        break;
    case 2:
        loop.SimulateLevelFailed();
        break;
    case 3:
        loop.SimulatePrevLevel();
        break;
    case 4:
        loop.SimulateNextLevel();
        break;
    case 5:
        loop.SimulateResetLevel();
        break;
    case 6:
        loop.SimulateResetGame();
        break;
    default:
        break;
    }
}

void GameLoopButtons::onEnable() {
    Behaviour::onEnable();
    for (std::size_t i = 0; i < Buttons.size(); ++i)
        if (Buttons[i] && !m_Tokens[i]) m_Tokens[i] = Buttons[i]->onClick.subscribe(*this, [i] { Run(i); });
    if (ToggleButton && !m_ToggleToken)
        m_ToggleToken =
            ToggleButton->onClick.subscribe(*this, [this] { SetButtonsVisible(!AreButtonsVisible()); });
    // Sends the panel's present state through the setter so that the label and the config agree
    // with it.
    SetButtonsVisible(AreButtonsVisible());
}

void GameLoopButtons::onDisable() {
    for (std::size_t i = 0; i < Buttons.size(); ++i) {
        if (Buttons[i] && m_Tokens[i]) Buttons[i]->onClick.unsubscribe(m_Tokens[i]);
        m_Tokens[i] = 0;
    }
    if (ToggleButton && m_ToggleToken) ToggleButton->onClick.unsubscribe(m_ToggleToken);
    m_ToggleToken = 0;
    Behaviour::onDisable();
}

void GameLoopButtons::SetButtonsVisible(bool i_Visible) {
    if (ButtonsPanel) ButtonsPanel->setActive(i_Visible);
    if (ToggleLabel) ToggleLabel->setText(i_Visible ? k_HideLabel : k_ShowLabel);
    if (glidepath::GameConfig* config = glidepath::GameConfig::Instance())
        config->Debug.SetShowGameLoopButtons(i_Visible);
}

bool GameLoopButtons::AreButtonsVisible() const {
    return ButtonsPanel && ButtonsPanel->activeSelf();
}

} // namespace QuarrixSDKSlim

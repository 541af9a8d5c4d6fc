/*
 * Shows the current level's number and turns a tap into a game reset followed by Close. SetRefs
 * finds the label and the button by object name, and onEnable sets the tap handler and the text
 * each time; whatever was not found is skipped.
 */
#include "ui/screens/Screen_LevelFailed.h"

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "storage/StorageManager.h"
#include "ui/buttons/ExtendedButton.h"
#include "ui/screens/LevelLabel.h"

namespace glidepath {

void Screen_LevelFailed::SetRefs() {
    MenuScreenBase::SetRefs();
    engine::GameObject* label = gameObject().findDeep("Level ID");
    m_LevelNumber = label ? label->getComponent<engine::Text>() : nullptr;
    engine::GameObject* tap = gameObject().findDeep("Tap To Restart");
    m_TapToRestart = tap ? tap->getComponent<QuarrixSDKSlim::ExtendedButton>() : nullptr;
}

void Screen_LevelFailed::onEnable() {
    MenuScreenBase::onEnable();
    if (m_TapToRestart) m_TapToRestart->Setup([this] { OnTapToRestart(); });
    // Without a storage instance the label keeps the text it had.
    if (m_LevelNumber && !StorageManager::IsInstanceNull())
        m_LevelNumber->setText(LevelLabel(StorageManager::Instance().CurrentLevel()));
}

void Screen_LevelFailed::OnTapToRestart() {
    // The reset hides every screen; the close then only settles this one's fade.
    if (!GameManager::IsInstanceNull()) GameManager::Instance().ResetGame();
    Close();
}

} // namespace glidepath

/*
 * Flips the vibration setting in storage on each press and shows the result on the image switch.
 */
#include "ui/screens/VibrationButton.h"

#include "engine/core/GameObject.h"
#include "storage/StorageManager.h"
#include "ui/buttons/ExtendedButton.h"
#include "ui/screens/ImageToggle.h"

namespace QuarrixSDKSlim {

void VibrationButton::SetRefs() {
    m_VibrationButton = gameObject().getComponentInChildren<ExtendedButton>(true);
    m_VibrationImageToggle = gameObject().getComponentInChildren<ImageToggle>(true);
}

void VibrationButton::onEnable() {
    if (m_VibrationButton) m_VibrationButton->Setup([this] { OnVibrationButtonClick(); });
    refresh();
}

void VibrationButton::OnVibrationButtonClick() {
    glidepath::StorageManager& storage = glidepath::StorageManager::Instance();
    storage.IsVibrationOn(!storage.IsVibrationOn());
    refresh();
}

void VibrationButton::refresh() {
    // Read from storage, with no copy kept here, so a change made on the settings screen shows the
    // next time this button is enabled.
    if (m_VibrationImageToggle)
        m_VibrationImageToggle->Set(glidepath::StorageManager::Instance().IsVibrationOn());
}

} // namespace QuarrixSDKSlim

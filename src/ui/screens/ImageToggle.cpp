/*
 * Stores the state and activates the matching image's object while deactivating the other; an
 * unset image is skipped.
 */
#include "ui/screens/ImageToggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiImage.h"

namespace QuarrixSDKSlim {

void ImageToggle::Set(bool i_State) {
    m_State = i_State;
    if (OffImage) OffImage->gameObject().setActive(!i_State);
    if (OnImage) OnImage->gameObject().setActive(i_State);
}

void ImageToggle::Toggle() {
    Set(!m_State);
}

} // namespace QuarrixSDKSlim

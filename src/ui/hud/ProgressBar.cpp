/*
 * Progress goes unclamped to the image's fill amount; visibility is the object's active state.
 */
#include "ui/hud/ProgressBar.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiImage.h"

namespace glidepath {

void ProgressBar::Open() {
    gameObject().setActive(true);
}

void ProgressBar::Close() {
    gameObject().setActive(false);
}

void ProgressBar::SetProgress(float i_Progress) {
    // Inverted, a progress of 0.25 fills 0.75.
    if (ProgressBarImage) ProgressBarImage->setFillAmount(InvertProgress ? 1.0f - i_Progress : i_Progress);
}

} // namespace glidepath

#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class UiImage;
}

namespace glidepath {

// A bar that fills with progress, or empties with it when inverted. Shown and hidden by
// activating its object.
class ProgressBar : public engine::Behaviour {
  public:
    bool InvertProgress = false;
    engine::Ref<engine::UiImage> ProgressBarImage;

    virtual void Open();
    virtual void Close();
    virtual void SetProgress(float i_Progress);
};

} // namespace glidepath

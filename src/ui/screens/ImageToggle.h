#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class UiImage;
}

namespace QuarrixSDKSlim {

// A switch's look: one image for on, another for off; exactly one of them is shown.
class ImageToggle : public engine::Behaviour {
  public:
    bool m_State = false;
    engine::Ref<engine::UiImage> OnImage;
    engine::Ref<engine::UiImage> OffImage;

    void Set(bool i_State);
    void Toggle();
};

} // namespace QuarrixSDKSlim

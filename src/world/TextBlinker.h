#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "world/AnimatorBase.h"

namespace engine {
class Text;
}

namespace glidepath {

// Blinks a label's colour towards Final over Duration seconds (loops make it pulse); the plain
// label when there is one, else the rich one. A reset shows Initial.
class TextBlinker : public AnimatorBase {
  public:
    engine::Vec4 Initial{1.0f};
    engine::Vec4 Final{1.0f, 1.0f, 1.0f, 0.0f};
    engine::Ref<engine::Text> m_Text;
    // A label with rich text on.
    engine::Ref<engine::Text> m_RichText;

    void ResetValues() override;
    void StartAnimation() override;

  private:
    engine::Text* label() const;
};

} // namespace glidepath

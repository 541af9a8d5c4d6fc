#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {
class Material;
}

namespace glidepath {

// Scrolls a material's texture through its texture offset, every frame, for every renderer that
// shares the material. The material shows the offset of the previous frame.
class UVPannerPerformance : public engine::Behaviour {
  public:
    std::shared_ptr<engine::Material> Material;
    // The material's texture property; materials here carry one texture, its main one.
    std::string TextureName = "_MainTex";
    float AnimationSpeed = 1.0f;
    engine::Vec2 AnimationDir{1.0f, 0.0f};

    const engine::Vec2& TextureOffset() const { return m_TextureOffset; }

  protected:
    void update() override;

  private:
    engine::Vec2 m_TextureOffset{0.0f};
};

} // namespace glidepath

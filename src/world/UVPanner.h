#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Mesh;
class MeshRenderer;
} // namespace engine

namespace glidepath {

// Scrolls the texture of one mesh by moving its texture coordinates every frame (water,
// clouds). The mesh is replaced by a private copy first, so shared meshes stay still.
class UVPanner : public engine::Behaviour {
  public:
    float AnimationSpeed = 1.0f;
    engine::Vec2 UVPanDirection{1.0f, 0.0f};
    engine::Vec2 UVScale{1.0f, 1.0f};
    // The renderer holding the mesh; its own object's when not given.
    engine::Ref<engine::MeshRenderer> MeshFilter;

  protected:
    void start() override;
    void update() override;

  private:
    std::shared_ptr<engine::Mesh> m_Mesh;
    std::vector<engine::Vec2> m_UVs;
};

} // namespace glidepath

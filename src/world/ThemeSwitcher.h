#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Material;
class MeshRenderer;
} // namespace engine

namespace glidepath {

// A surface that takes one material per theme.
class ThemeSwitcher : public engine::Behaviour {
  public:
    engine::Ref<engine::MeshRenderer> m_Mesh;
    // Indexed by theme number.
    std::vector<std::shared_ptr<engine::Material>> m_ThemeMat;

    // Set-up time: finds the renderer on its own object.
    void SetRefs();
    // A theme without a material leaves the surface as it is.
    void SwitchTheme(int i_ThemeNo);
};

} // namespace glidepath

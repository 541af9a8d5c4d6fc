#pragma once

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderable.h"

namespace engine {

// Draws a mesh with a material at its object's transform.
class MeshRenderer : public Cloneable<MeshRenderer, Renderable> {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
        : m_mesh(std::move(mesh)), m_material(std::move(material)) {}
    // A copy shares the material again; its own instance is made when it asks for one.
    MeshRenderer(const MeshRenderer& other)
        : Cloneable(other), m_mesh(other.m_mesh), m_material(other.m_material) {}

    const std::shared_ptr<Mesh>& mesh() const { return m_mesh; }
    void setMesh(std::shared_ptr<Mesh> mesh) { m_mesh = std::move(mesh); }
    // The shared material.
    const std::shared_ptr<Material>& sharedMaterial() const { return m_material; }
    void setMaterial(std::shared_ptr<Material> material) { m_material = std::move(material); }
    // This renderer's own copy of its material, made on first call, so changes stay local.
    Material& instanceMaterial();

    void collect(RenderQueue& queue) const override;

private:
    std::shared_ptr<Mesh> m_mesh;
    std::shared_ptr<Material> m_material;
    bool m_instanced = false;
};

} // namespace engine

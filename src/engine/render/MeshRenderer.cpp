/*
 * Swaps a shared material for a private copy on request, and queues the mesh with whichever
 * material is held.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderQueue.h"

namespace engine {

Material& MeshRenderer::instanceMaterial() {
    if (!m_instanced) {
        // With none set, starts from a default-constructed material rather than dereferencing
        // null.
        m_material = m_material ? std::make_shared<Material>(*m_material) : std::make_shared<Material>();
        m_instanced = true;
    }
    return *m_material;
}

void MeshRenderer::collect(RenderQueue& queue) const {
    // Both are dereferenced below, so lacking either queues nothing.
    if (!m_mesh || !m_material) return;
    queue.addMesh(*m_mesh, *m_material, transform().drawnMatrix());
}

} // namespace engine

/*
 * Pans a mesh's texture by rewriting its coordinates. The first step scales them on a copy and
 * hands that to the renderer; each frame then shifts the running values in m_UVs and writes them
 * back, or does nothing without a mesh.
 */
#include "world/UVPanner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace glidepath {

void UVPanner::start() {
    if (!MeshFilter) MeshFilter = gameObject().getComponent<engine::MeshRenderer>();
    if (!MeshFilter || !MeshFilter->mesh()) return;
    m_Mesh = std::make_shared<engine::Mesh>(*MeshFilter->mesh());
    m_UVs = m_Mesh->uvs;
    for (engine::Vec2& uv : m_UVs)
        uv *= UVScale;
    m_Mesh->uvs = m_UVs;
    m_Mesh->markChanged();
    MeshFilter->setMesh(m_Mesh);
}

void UVPanner::update() {
    if (!m_Mesh) return;
    engine::Vec2 step = UVPanDirection * AnimationSpeed * engine::Time::deltaTime();
    for (engine::Vec2& uv : m_UVs)
        uv += step;
    m_Mesh->uvs = m_UVs;
    m_Mesh->markChanged();
}

} // namespace glidepath

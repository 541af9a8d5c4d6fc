/*
 * Gathers what one camera draws: meshes as a plain list, and ribbons, billboards and loose
 * triangles appended to one shared vertex and index array. Each dynamic item names one unbroken
 * run of those indices, so its indices must go in before another item is opened. Ribbons are built
 * as triangles and handed to addDynamic, while billboards append their own corners.
 */
#include "engine/render/RenderQueue.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

void RenderQueue::addMesh(const Mesh& mesh, const Material& material, const Mat4& model) {
    mesh.build(); // geometry made on first use is made now, when it is first drawn
    if (mesh.indices.empty()) return;
    m_meshes.push_back({&mesh, &material, model, distanceTo(Vec3(model[3]))});
}

RenderQueue::DynamicItem& RenderQueue::itemFor(const Material& material, float distance) {
    // Only the last item can grow, as its run ends where the index array ends. It keeps the first
    // billboard's distance: three in a row give one item of 18 indices, sorted by the first.
    if (m_lastWasBillboard && !m_dynamics.empty() && m_dynamics.back().material == &material)
        return m_dynamics.back();
    m_dynamics.push_back({&material, static_cast<std::uint32_t>(m_indices.size()), 0, distance});
    return m_dynamics.back();
}

void RenderQueue::addDynamic(const Material& material, std::span<const DynamicVertex> vertices,
                             std::span<const std::uint32_t> indices) {
    if (vertices.empty() || indices.empty()) return;
    Vec3 centre(0.0f);
    for (const DynamicVertex& v : vertices)
        centre += v.position;
    centre /= static_cast<float>(vertices.size());
    // Cleared before itemFor, so this geometry opens its own item and keeps its own distance.
    m_lastWasBillboard = false;
    DynamicItem& item = itemFor(material, distanceTo(centre));
    auto base = static_cast<std::uint32_t>(m_vertices.size());
    m_vertices.insert(m_vertices.end(), vertices.begin(), vertices.end());
    for (std::uint32_t i : indices)
        m_indices.push_back(base + i);
    item.indexCount += static_cast<std::uint32_t>(indices.size());
}

void RenderQueue::addRibbon(const Material& material, std::span<const Vec3> points,
                            std::span<const float> widths, std::span<const Vec4> colours) {
    std::size_t n = points.size();
    if (n < 2 || widths.size() < n || colours.size() < n) return;
    std::vector<DynamicVertex> vertices;
    std::vector<std::uint32_t> indices;
    vertices.reserve(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        Vec3 along = points[std::min(i + 1, n - 1)] - points[i == 0 ? 0 : i - 1];
        Vec3 toCamera = m_view.position - points[i];
        Vec3 side = glm::cross(along, toCamera);
        float len = glm::length(side);
        // Coinciding points, or a strip running straight at the camera, give a cross product near
        // zero; dividing by its length would yield NaN.
        side = len > 1e-6f ? side / len : m_view.up;
        float v = static_cast<float>(i) / static_cast<float>(n - 1);
        vertices.push_back({points[i] - side * widths[i] * 0.5f, Vec2(v, 0), colours[i]});
        vertices.push_back({points[i] + side * widths[i] * 0.5f, Vec2(v, 1), colours[i]});
        if (i + 1 < n) {
            // Point i owns vertices 2i and 2i + 1, so segment 1 becomes triangles 2, 3, 5 and 2,
            // 5, 4.
            auto a = static_cast<std::uint32_t>(i * 2);
            indices.insert(indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
    }
    addDynamic(material, vertices, indices);
}

void RenderQueue::addBillboard(const Material& material, const Vec3& centre, float size, const Vec4& colour) {
    DynamicItem& item = itemFor(material, distanceTo(centre));
    // Set after itemFor, which must still see what the previous add was.
    m_lastWasBillboard = true;
    Vec3 r = m_view.right * (size * 0.5f), u = m_view.up * (size * 0.5f);
    auto base = static_cast<std::uint32_t>(m_vertices.size());
    m_vertices.push_back({centre - r - u, Vec2(0, 0), colour});
    m_vertices.push_back({centre + r - u, Vec2(1, 0), colour});
    m_vertices.push_back({centre + r + u, Vec2(1, 1), colour});
    m_vertices.push_back({centre - r + u, Vec2(0, 1), colour});
    m_indices.insert(m_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    item.indexCount += 6;
}

} // namespace engine

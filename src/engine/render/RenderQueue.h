#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Mesh;
class Material;

// A vertex of geometry built each frame (particles, trails, lines, text), in world space.
struct DynamicVertex {
    Vec3 position;
    Vec2 uv;
    Vec4 colour;
};

// Where the camera being drawn stands, for camera-facing geometry.
struct CameraView {
    Vec3 position{0.0f};
    Vec3 right{1, 0, 0};
    Vec3 up{0, 1, 0};
    Vec3 forward{0, 0, 1};
};

// What one camera will draw this frame. Renderables add to it; the renderer sorts and draws it.
// Pointers stay valid for the one render call only.
class RenderQueue {
public:
    struct MeshItem {
        const Mesh* mesh;
        const Material* material;
        Mat4 model;
        float distance; // from the camera, for back-to-front order
    };
    struct DynamicItem {
        const Material* material;
        std::uint32_t firstIndex; // into indices()
        std::uint32_t indexCount;
        float distance;
    };

    explicit RenderQueue(const CameraView& view) : m_view(view) {}
    const CameraView& view() const { return m_view; }

    void addMesh(const Mesh& mesh, const Material& material, const Mat4& model);
    // Triangles in world space drawn with the material's colour and texture, unlit.
    void addDynamic(const Material& material, std::span<const DynamicVertex> vertices,
                    std::span<const std::uint32_t> indices);
    // A strip through points that always faces the camera, with a width and colour per point.
    void addRibbon(const Material& material, std::span<const Vec3> points, std::span<const float> widths,
                   std::span<const Vec4> colours);
    // A camera-facing square of side size around centre.
    void addBillboard(const Material& material, const Vec3& centre, float size, const Vec4& colour);

    const std::vector<MeshItem>& meshes() const { return m_meshes; }
    std::vector<MeshItem>& meshes() { return m_meshes; }
    const std::vector<DynamicItem>& dynamics() const { return m_dynamics; }
    const std::vector<DynamicVertex>& vertices() const { return m_vertices; }
    const std::vector<std::uint32_t>& indices() const { return m_indices; }

private:
    float distanceTo(const Vec3& p) const { return glm::length(p - m_view.position); }
    // Billboards of one material in a row share one item, so a particle system is one draw.
    DynamicItem& itemFor(const Material& material, float distance);

    CameraView m_view;
    std::vector<MeshItem> m_meshes;
    std::vector<DynamicItem> m_dynamics;
    std::vector<DynamicVertex> m_vertices;
    std::vector<std::uint32_t> m_indices;
    bool m_lastWasBillboard = false;
};

} // namespace engine

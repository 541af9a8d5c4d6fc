#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Triangle geometry on the CPU. Front faces wind clockwise seen from outside (the left-handed
// convention of the renderer). Normals, uvs and colours are optional per-vertex arrays: empty means
// "up", (0, 0) and white. After editing the arrays call markChanged() so the renderer re-uploads.
class Mesh {
public:
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<Vec4> colours;
    std::vector<std::uint32_t> indices;
    // Each triangle takes its normal and colour from its last vertex, unblended (faceted surfaces
    // whose corners are shared by neighbouring faces).
    bool flatShading = false;
    // What is drawn instead where this mesh covers few pixels: where its bounding sphere spans
    // fewer than standIn.pixels across on screen, standIn.mesh (null: nothing). A stand-in's own
    // stand-in is measured against the same sphere, this mesh's.
    struct StandIn {
        float pixels = 0.0f;
        std::shared_ptr<Mesh> mesh;
    };
    StandIn standIn;

    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::size_t vertexCount() const { return build(), positions.size(); }
    std::size_t triangleCount() const { return build(), indices.size() / 3; }

    // Geometry that may never be drawn (a headless run draws nothing) can be filled when it is first
    // needed: the builder runs once, the first time the mesh is drawn, measured, counted or copied
    // into. Reading the arrays directly before that finds them empty; call build() first.
    void buildOnFirstUse(std::function<void(Mesh&)> builder);
    void build() const;
    bool built() const { return !m_builder; }
    void markChanged() { ++m_version; }
    // Unique for the process (a copy gets its own); the renderer's caches are keyed on it.
    std::uint64_t id() const { return m_id; }
    std::uint64_t version() const { return m_version; }

    // A sphere around every vertex (centre of the box around them), recomputed after markChanged().
    struct Bounds {
        Vec3 centre{0.0f};
        float radius = 0.0f;
    };
    const Bounds& bounds() const;

    // Flips every triangle whose winding disagrees with its vertex normals.
    void orientTrianglesToNormals();
    // For faceted geometry whose every face has corners of its own: lets faces share corners
    // with equal position and uv, each face keeping its last corner's normal and colour in a
    // corner no other face ends on, and turns flatShading on. Drawn flat, every face shows as
    // before (its corners in the same winding order) from about a third of the vertices.
    void shareFlatCorners();
    void setColour(const Vec4& colour) { build(), colours.assign(positions.size(), colour), markChanged(); }

    // Generators, all centred on the origin unless stated.
    static std::shared_ptr<Mesh> box(const Vec3& size = Vec3(1.0f));
    static std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 16, int rings = 12);
    // Along y, height is the full length.
    static std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 1.0f, int segments = 16);
    // Base at -height/2, apex at +height/2.
    static std::shared_ptr<Mesh> cone(float radius = 0.5f, float height = 1.0f, int segments = 16);
    // Along y; height includes both caps (at least 2 * radius).
    static std::shared_ptr<Mesh> capsule(float radius = 0.5f, float height = 2.0f, int segments = 16,
                                         int capRings = 6);
    // Lies in the xz plane around the y axis.
    static std::shared_ptr<Mesh> torus(float majorRadius = 1.0f, float minorRadius = 0.25f,
                                       int majorSegments = 24, int minorSegments = 12);
    // In the xz plane facing +y, cellsX by cellsZ quads.
    static std::shared_ptr<Mesh> plane(float width = 10.0f, float depth = 10.0f, int cellsX = 1,
                                       int cellsZ = 1);
    // heights has columns * rows samples, row-major with x along a row and z across rows; the grid spans
    // size.x by size.y in xz centred on the origin. Normals from neighbouring samples, or per face when flat.
    static std::shared_ptr<Mesh> heightField(const std::vector<float>& heights, int columns, int rows,
                                             const Vec2& size, bool flat = false);

private:
    std::uint64_t m_id;
    std::uint64_t m_version = 1;
    mutable std::function<void(Mesh&)> m_builder;
    mutable Bounds m_bounds;
    mutable std::uint64_t m_boundsVersion = 0;
};

} // namespace engine

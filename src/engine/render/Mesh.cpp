/*
 * Builds triangle meshes and keeps their derived data in step with their arrays. The generators
 * fill a local mesh through the add helpers without caring about winding, then pass it to
 * finish(), which turns the triangles to match the normals and drops the empty ones. A mesh may
 * instead hold a pending builder, which the methods that need geometry run through build() before
 * they touch the arrays. The version counter ties this together: a change bumps it, and bounds()
 * recomputes when its stored version differs.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_map>

namespace engine {

namespace {

std::uint64_t nextMeshId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// The index the next vertex will get, so read it before calling addVertex().
std::uint32_t index(const Mesh& m) {
    return static_cast<std::uint32_t>(m.positions.size());
}

// Grows the three arrays together; orientTrianglesToNormals() does nothing unless there is one
// normal per position.
void addVertex(Mesh& m, const Vec3& p, const Vec3& n, const Vec2& uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
}

// The corners must go round the quad in order, in either direction, since finish() settles the
// winding. The two triangles share the diagonal from a to c.
void addQuad(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// A grid of (columns + 1) x (rows + 1) vertices from a surface function, stitched into quads.
template <class F> void addGrid(Mesh& m, int columns, int rows, F surface) {
    // Taken before any vertex is added, so a grid can be appended to a mesh that already has
    // geometry.
    std::uint32_t base = index(m);
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) {
            // columns and rows must be at least 1, or this divides by zero. On closed shapes the
            // first and last columns share positions but not u (0 and 1), which is why the seam
            // has vertices of its own.
            Vec2 uv(static_cast<float>(c) / columns, static_cast<float>(r) / rows);
            Vec3 p, n;
            surface(uv.x, uv.y, p, n);
            addVertex(m, p, n, uv);
        }
    // Vertices lie row by row, columns + 1 to a row: with 2 columns and base 0, at(1, 1) is 1 * 3
    // + 1 = 4.
    auto at = [&](int c, int r) { return base + static_cast<std::uint32_t>(r * (columns + 1) + c); };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            addQuad(m, at(c, r), at(c + 1, r), at(c + 1, r + 1), at(c, r + 1));
}

// A fan around a centre vertex. The disc has its own vertices with a vertical normal, so the edge
// where it meets a curved side stays sharp.
void addDisc(Mesh& m, float radius, float y, int segments, bool up) {
    Vec3 n(0, up ? 1.0f : -1.0f, 0);
    std::uint32_t centre = index(m);
    addVertex(m, Vec3(0, y, 0), n, Vec2(0.5f));
    // One rim vertex more than there are segments, the last on top of the first, so the fan needs
    // no wrap-around: with 16 segments the last triangle uses centre + 16 and centre + 17.
    for (int i = 0; i <= segments; ++i) {
        float a = 2.0f * kPi * i / segments;
        addVertex(m, Vec3(std::cos(a) * radius, y, std::sin(a) * radius), n,
                  Vec2(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)));
    }
    for (int i = 0; i < segments; ++i)
        m.indices.insert(m.indices.end(), {centre, centre + 1 + i, centre + 2 + i});
}

// Drops the triangles without area (where a grid closes into a pole or an apex): they cover no
// pixel, but each would still be set up for drawing.
void dropSlivers(Mesh& m) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec3& a = m.positions[m.indices[i]];
        Vec3 ab = m.positions[m.indices[i + 1]] - a, ac = m.positions[m.indices[i + 2]] - a;
        // The length of the cross product is twice the area of the triangle.
        float area = glm::length(glm::cross(ab, ac));
        // The limit grows with the squared edge lengths, so small meshes do not lose real
        // triangles, and corners that miss each other only by rounding still count as one point.
        // With <= a triangle collapsed to a single point (0 against 0) is dropped too.
        if (area <= 1e-5f * (glm::dot(ab, ab) + glm::dot(ac, ac))) continue;
        // Compacts in place: kept never passes i, so no triangle is overwritten before it has been
        // read.
        std::copy_n(m.indices.begin() + static_cast<std::ptrdiff_t>(i), 3,
                    m.indices.begin() + static_cast<std::ptrdiff_t>(kept));
        kept += 3;
    }
    m.indices.resize(kept);
}

// Last step of every generator. The result is a new mesh with its own id, and m must not be used
// afterwards.
std::shared_ptr<Mesh> finish(Mesh& m) {
    m.orientTrianglesToNormals();
    dropSlivers(m);
    return std::make_shared<Mesh>(std::move(m));
}

} // namespace

Mesh::Mesh() : m_id(nextMeshId()) {}
// A pending builder is copied along with the arrays, so the copy of an unbuilt mesh fills itself
// when first needed. The bounds are not copied and are computed afresh.
Mesh::Mesh(const Mesh& o)
    : positions(o.positions), normals(o.normals), uvs(o.uvs), colours(o.colours), indices(o.indices),
      flatShading(o.flatShading), standIn(o.standIn), m_id(nextMeshId()), m_builder(o.m_builder) {}
// The mesh keeps its id, so markChanged() is what tells holders of the old contents that they are
// stale. A pending builder of this mesh is replaced by the other's, which may be none.
Mesh& Mesh::operator=(const Mesh& o) {
    if (this == &o) return *this;
    m_builder = o.m_builder;
    positions = o.positions;
    normals = o.normals;
    uvs = o.uvs;
    colours = o.colours;
    indices = o.indices;
    flatShading = o.flatShading;
    standIn = o.standIn;
    markChanged();
    return *this;
}

// Replaces a builder that has not run yet. The arrays are not cleared, so the builder starts from
// whatever they hold.
void Mesh::buildOnFirstUse(std::function<void(Mesh&)> builder) {
    m_builder = std::move(builder);
    markChanged();
}

void Mesh::build() const {
    if (!m_builder) return;
    // Moved out first: the builder fills the arrays through the same object and must run once.
    std::function<void(Mesh&)> builder = std::move(m_builder);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly. With it
    // empty, methods the builder calls on the mesh, such as setColour() or bounds(), return from
    // build() at once instead of recursing.
    m_builder = nullptr;
    // Filling a pending mesh is the completion of its value, not a change of it.
    auto& self = const_cast<Mesh&>(*this);
    builder(self);
    // Also discards bounds that were measured while the builder was still filling the arrays.
    self.markChanged();
}

const Mesh::Bounds& Mesh::bounds() const {
    // Must come before the version check, because building changes the version.
    build();
    if (m_boundsVersion == m_version) return m_bounds;
    // Recorded before the early return, so the zero sphere of an empty mesh is cached as well.
    // Versions start at 1 and this field at 0, so the first call always computes.
    m_boundsVersion = m_version;
    m_bounds = Bounds{};
    if (positions.empty()) return m_bounds;
    Vec3 lo(positions[0]), hi(positions[0]);
    for (const Vec3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // The radius is then the distance to the farthest vertex. A unit box gives centre 0 and radius
    // sqrt(0.75), about 0.87.
    m_bounds.centre = (lo + hi) * 0.5f;
    for (const Vec3& p : positions)
        m_bounds.radius = std::max(m_bounds.radius, glm::length(p - m_bounds.centre));
    return m_bounds;
}

// Needs one normal per position; otherwise the winding is left as it is.
void Mesh::orientTrianglesToNormals() {
    build();
    if (normals.size() != positions.size()) return;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        Vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        // The summed normals stand for the outward side. Corners (0,0,0), (1,0,0), (0,0,1) have
        // the cross product (0,-1,0); with normals of +y the dot product is -3, so two corners are
        // swapped. A triangle without area gives 0 and stays as it is.
        if (glm::dot(face, normals[a] + normals[b] + normals[c]) < 0)
            std::swap(indices[i + 1], indices[i + 2]);
    }
    markChanged();
}

// Rebuilds the mesh face by face, giving each face an end vertex that carries its normal and
// colour. For a quad made of faces A B C and A C D, the first creates C, A, B as 0, 1, 2 and ends
// on C. The second finds C taken, ends on A instead and adds D as 3, giving indices 1 2 0 and 0 3
// 1: four vertices instead of six.
void Mesh::shareFlatCorners() {
    build();
    const std::size_t n = positions.size();
    // An array whose length differs from the positions is treated as absent and comes out empty.
    const bool withNormals = normals.size() == n, withUvs = uvs.size() == n,
               withColours = colours.size() == n;
    struct Corner {
        Vec3 position;
        Vec2 uv;
        bool operator==(const Corner&) const = default;
    };
    struct CornerHash {
        std::size_t operator()(const Corner& c) const {
            std::size_t h = 0;
            for (float f : {c.position.x, c.position.y, c.position.z, c.uv.x, c.uv.y})
                h = h * 1000003u ^ std::hash<float>{}(f);
            return h;
        }
    };
    Mesh shared;
    // The vertices made so far at each corner, and whether a face already ends on each.
    std::unordered_map<Corner, std::vector<std::uint32_t>, CornerHash> at;
    // Runs parallel to shared.positions, so add() must extend both.
    std::vector<bool> taken;
    // Without uvs every corner gets (0, 0), so position alone decides what is shared.
    auto cornerOf = [&](std::uint32_t i) { return Corner{positions[i], withUvs ? uvs[i] : Vec2(0.0f)}; };
    auto add = [&](const Corner& c, std::uint32_t from) {
        auto v = static_cast<std::uint32_t>(shared.positions.size());
        shared.positions.push_back(c.position);
        if (withUvs) shared.uvs.push_back(c.uv);
        // Provisional: overwritten if a face later ends on this vertex, and not read by flat
        // shading otherwise.
        if (withNormals) shared.normals.push_back(normals[from]);
        if (withColours) shared.colours.push_back(colours[from]);
        taken.push_back(false);
        at[c].push_back(v);
        return v;
    };
    shared.indices.reserve(indices.size());
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::uint32_t face[3] = {indices[t], indices[t + 1], indices[t + 2]};
        const std::uint32_t last = face[2]; // the face's normal and colour
        const Corner corners[3] = {cornerOf(face[0]), cornerOf(face[1]), cornerOf(face[2])};
        // Turning the face keeps its winding: the corner it ends on may be any of the three, so
        // take one whose vertex no face ends on yet, else make one.
        int end = -1;
        std::uint32_t endVertex = 0;
        // Starts from the original last corner, so a face is turned only when that corner has no
        // free vertex.
        for (int k = 2; k >= 0 && end < 0; --k) {
            auto found = at.find(corners[k]);
            if (found == at.end()) continue;
            for (std::uint32_t v : found->second)
                if (!taken[v]) {
                    end = k, endVertex = v;
                    break;
                }
        }
        if (end < 0) end = 2, endVertex = add(corners[2], last);
        taken[endVertex] = true;
        if (withNormals) shared.normals[endVertex] = normals[last];
        if (withColours) shared.colours[endVertex] = colours[last];
        // Emits the two corners after the end one, then the end itself: with end = 0 the order is
        // 1, 2, 0, the same cycle and so the same winding.
        for (int k = 1; k <= 3; ++k) {
            int corner = (end + k) % 3;
            if (corner == end) {
                shared.indices.push_back(endVertex);
                continue;
            }
            auto found = at.find(corners[corner]);
            // Any vertex at this corner will do, even one another face ends on, because flat
            // shading reads only the end vertex's normal and colour.
            shared.indices.push_back(found != at.end() ? found->second.front() : add(corners[corner], last));
        }
    }
    positions = std::move(shared.positions);
    normals = std::move(shared.normals);
    uvs = std::move(shared.uvs);
    colours = std::move(shared.colours);
    indices = std::move(shared.indices);
    flatShading = true;
    markChanged();
}

// Each face has four vertices of its own, 24 in all, so normals and uvs do not blend across the
// edges.
std::shared_ptr<Mesh> Mesh::box(const Vec3& size) {
    Mesh m;
    Vec3 h = size * 0.5f;
    const Vec3 axes[3] = {kRight, kUp, kForward};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            Vec3 n = axes[axis] * sign;
            // u and v are the same for both signs, so one face of each opposite pair comes out
            // wound the wrong way until finish() flips it.
            Vec3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
            std::uint32_t base = index(m);
            const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const Vec2& c : corners)
                addVertex(m, (n + u * c.x + v * c.y) * h, n, (c + 1.0f) * 0.5f);
            addQuad(m, base, base + 1, base + 2, base + 3);
        }
    return finish(m);
}

// phi runs from the bottom pole (v = 0) to the top. Each pole is a whole row of vertices at one
// point, so one triangle of every quad there is empty: 16 by 12 gives 384 triangles, of which 352
// remain.
std::shared_ptr<Mesh> Mesh::sphere(float radius, int segments, int rings) {
    Mesh m;
    addGrid(m, segments, rings, [&](float u, float v, Vec3& p, Vec3& n) {
        float theta = u * 2.0f * kPi, phi = v * kPi;
        n = Vec3(std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta));
        p = n * radius;
    });
    return finish(m);
}

std::shared_ptr<Mesh> Mesh::cylinder(float radius, float height, int segments) {
    Mesh m;
    float h = height * 0.5f;
    addGrid(m, segments, 1, [&](float u, float v, Vec3& p, Vec3& n) {
        float a = u * 2.0f * kPi;
        n = Vec3(std::cos(a), 0, std::sin(a));
        p = Vec3(n.x * radius, -h + v * height, n.z * radius);
    });
    addDisc(m, radius, h, segments, true);
    addDisc(m, radius, -h, segments, false);
    return finish(m);
}

std::shared_ptr<Mesh> Mesh::cone(float radius, float height, int segments) {
    Mesh m;
    float h = height * 0.5f;
    // The side normal leans up by radius / height, which makes it perpendicular to the slope: for
    // radius 0.5 and height 1, (1, 0.5) times (-0.5, 1) is 0. height must not be zero.
    float slope = radius / height;
    addGrid(m, segments, 1, [&](float u, float v, Vec3& p, Vec3& n) {
        float a = u * 2.0f * kPi;
        n = glm::normalize(Vec3(std::cos(a), slope, std::sin(a)));
        // Shrinks to 0 at the apex, where each column keeps its own normal so the shading still
        // follows the side around.
        float r = radius * (1.0f - v);
        p = Vec3(std::cos(a) * r, -h + v * height, std::sin(a) * r);
    });
    addDisc(m, radius, -h, segments, false);
    return finish(m);
}

std::shared_ptr<Mesh> Mesh::capsule(float radius, float height, int segments, int capRings) {
    Mesh m;
    // Half the straight part. A height below 2 * radius gives 0, so the shape becomes a sphere and
    // the empty middle band is dropped by finish().
    float half = std::max(0.0f, height * 0.5f - radius);
    int rings = capRings * 2 + 1;
    // Rings 0..capRings run over the lower cap, the middle ring spans the straight part.
    addGrid(m, segments, rings, [&](float u, float v, Vec3& p, Vec3& n) {
        // Recovers the whole row number from v, rounding because v * rings may land just below it.
        // With capRings = 6 there are 13 rows of quads; rings 6 and 7 both lie at the equator, one
        // moved down by half and the other up.
        int ring = static_cast<int>(std::lround(v * rings));
        float phi = ring <= capRings ? kPi * 0.5f * ring / capRings
                                     : kPi * 0.5f + kPi * 0.5f * (ring - capRings - 1) / capRings;
        float theta = u * 2.0f * kPi;
        n = Vec3(std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta));
        p = n * radius + Vec3(0, ring <= capRings ? -half : half, 0);
    });
    return finish(m);
}

std::shared_ptr<Mesh> Mesh::torus(float majorRadius, float minorRadius, int majorSegments,
                                  int minorSegments) {
    Mesh m;
    // a goes round the y axis and b round the tube. With radii 1 and 0.25, b = 0 lies 1.25 from
    // the axis and half a turn later 0.75.
    addGrid(m, majorSegments, minorSegments, [&](float u, float v, Vec3& p, Vec3& n) {
        float a = u * 2.0f * kPi, b = v * 2.0f * kPi;
        Vec3 ring(std::cos(a), 0, std::sin(a));
        n = ring * std::cos(b) + kUp * std::sin(b);
        p = ring * majorRadius + n * minorRadius;
    });
    return finish(m);
}

std::shared_ptr<Mesh> Mesh::plane(float width, float depth, int cellsX, int cellsZ) {
    Mesh m;
    // At least one cell each way, as addGrid() divides by both counts.
    cellsX = std::max(1, cellsX);
    cellsZ = std::max(1, cellsZ);
    addGrid(m, cellsX, cellsZ, [&](float u, float v, Vec3& p, Vec3& n) {
        p = Vec3((u - 0.5f) * width, 0, (v - 0.5f) * depth);
        n = kUp;
    });
    return finish(m);
}

std::shared_ptr<Mesh> Mesh::heightField(const std::vector<float>& heights, int columns, int rows,
                                        const Vec2& size, bool flat) {
    Mesh m;
    // Too few samples give an empty mesh rather than null. Two per side is also the least for
    // which the spacing below does not divide by zero.
    if (columns < 2 || rows < 2 || heights.size() < static_cast<std::size_t>(columns) * rows)
        return finish(m);
    float dx = size.x / (columns - 1), dz = size.y / (rows - 1);
    // Clamps to the border, so the slope code may ask for neighbours outside the grid.
    auto h = [&](int c, int r) {
        c = std::clamp(c, 0, columns - 1);
        r = std::clamp(r, 0, rows - 1);
        return heights[static_cast<std::size_t>(r) * columns + c];
    };
    auto point = [&](int c, int r) { return Vec3(c * dx - size.x * 0.5f, h(c, r), r * dz - size.y * 0.5f); };
    auto uv = [&](int c, int r) {
        return Vec2(static_cast<float>(c) / (columns - 1), static_cast<float>(r) / (rows - 1));
    };
    if (!flat) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                // Central differences: the slope along x and z gives the normal (-dh/dx, 1, -dh/dz).
                float sx =
                    (h(c + 1, r) - h(c - 1, r)) / ((std::min(c + 1, columns - 1) - std::max(c - 1, 0)) * dx);
                // The divisor counts the steps really taken: 2 inside the grid, 1 at a border,
                // where the clamped neighbour is the sample itself.
                float sz =
                    (h(c, r + 1) - h(c, r - 1)) / ((std::min(r + 1, rows - 1) - std::max(r - 1, 0)) * dz);
                addVertex(m, point(c, r), glm::normalize(Vec3(-sx, 1.0f, -sz)), uv(c, r));
            }
        for (int r = 0; r + 1 < rows; ++r)
            for (int c = 0; c + 1 < columns; ++c) {
                auto at = [&](int cc, int rr) { return static_cast<std::uint32_t>(rr * columns + cc); };
                addQuad(m, at(c, r), at(c, r + 1), at(c + 1, r + 1), at(c + 1, r));
            }
    } else {
        for (int r = 0; r + 1 < rows; ++r)
            for (int c = 0; c + 1 < columns; ++c) {
                // Splits the cell along the same diagonal as addQuad() does above, so flat and
                // smooth fields have the same shape.
                const int cell[2][3][2] = {{{0, 0}, {0, 1}, {1, 1}}, {{0, 0}, {1, 1}, {1, 0}}};
                for (const auto& tri : cell) {
                    Vec3 p[3];
                    for (int k = 0; k < 3; ++k)
                        p[k] = point(c + tri[k][0], r + tri[k][1]);
                    Vec3 n = glm::normalize(glm::cross(p[1] - p[0], p[2] - p[0]));
                    // A height field faces up, so the normal is forced upwards here and finish()
                    // turns the winding to match.
                    if (n.y < 0) n = -n;
                    for (int k = 0; k < 3; ++k) {
                        // The index is taken before the vertex is added; the other way round it
                        // would point one past it.
                        m.indices.push_back(index(m));
                        addVertex(m, p[k], n, uv(c + tri[k][0], r + tri[k][1]));
                    }
                }
            }
    }
    return finish(m);
}

} // namespace engine

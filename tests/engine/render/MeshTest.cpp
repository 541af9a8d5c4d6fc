/*
 * Checks mesh data on the CPU: generated shapes, corner sharing, versions and geometry built on
 * demand. One parameterised test runs over a table of named generator calls and walks every
 * triangle for valid indices, unit normals, real area and outward winding. The remaining tests
 * compare sizes, heights or corners with values worked out by hand, or a changed mesh with the one
 * it was copied from. Several of them rest on a copy being independent of its source.
 */
#include <algorithm>
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "engine/render/Mesh.h"

using namespace engine;

namespace {

struct Generated {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    bool closedConvex; // every face looks away from the origin
};

void PrintTo(const Generated& g, std::ostream* os) {
    *os << g.name;
}

class MeshGeneratorTest : public ::testing::TestWithParam<Generated> {};

// Front faces wind clockwise seen from outside: the face normal cross(b - a, c - a) points the way the
// vertex normals do, and on closed convex shapes away from the centre. A flipped generator would be
// culled away on screen.
TEST_P(MeshGeneratorTest, TrianglesAreValidAndFaceOutwards) {
    auto mesh = GetParam().make();
    ASSERT_GT(mesh->triangleCount(), 0u);
    ASSERT_EQ(mesh->indices.size() % 3, 0u);
    ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
    ASSERT_EQ(mesh->uvs.size(), mesh->positions.size());
    for (std::uint32_t i : mesh->indices)
        ASSERT_LT(i, mesh->vertexCount());
    for (const Vec3& n : mesh->normals)
        ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
    for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
        const Vec3& a = mesh->positions[mesh->indices[t]];
        const Vec3& b = mesh->positions[mesh->indices[t + 1]];
        const Vec3& c = mesh->positions[mesh->indices[t + 2]];
        // The cross product's length is twice the area, so comparing it with the squared edge
        // lengths makes the limit independent of the shape's scale.
        Vec3 face = glm::cross(b - a, c - a);
        // Where a grid closes into a pole or an apex its slivers are left out: they show nothing.
        ASSERT_GT(glm::length(face), 1e-5f * (glm::dot(b - a, b - a) + glm::dot(c - a, c - a)))
            << "triangle " << t / 3 << " has no area";
        Vec3 n = mesh->normals[mesh->indices[t]];
        ASSERT_GT(glm::dot(face, n), 0.0f) << "triangle " << t / 3;
        // The direction from the origin to a face's centroid is an outward one only on a convex
        // shape around the origin; the inner side of a torus or a plane through the origin would
        // fail.
        if (GetParam().closedConvex) {
            ASSERT_GT(glm::dot(face, (a + b + c) / 3.0f), 0.0f) << "triangle " << t / 3;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Generators, MeshGeneratorTest,
    ::testing::Values(Generated{"box", [] { return Mesh::box(Vec3(1, 2, 3)); }, true},
                      Generated{"sphere", [] { return Mesh::sphere(1.0f, 12, 8); }, true},
                      Generated{"cylinder", [] { return Mesh::cylinder(0.5f, 2.0f, 10); }, true},
                      Generated{"cone", [] { return Mesh::cone(0.5f, 1.0f, 10); }, true},
                      Generated{"capsule", [] { return Mesh::capsule(0.5f, 3.0f, 10, 4); }, true},
                      Generated{"torus", [] { return Mesh::torus(1.0f, 0.3f, 12, 8); }, false},
                      Generated{"plane", [] { return Mesh::plane(4, 2, 3, 2); }, false},
                      Generated{"terrain",
                                [] {
                                    return Mesh::heightField({0, 1, 2, 0, 1, 3, 1, 0, 2}, 3, 3, Vec2(4));
                                },
                                false},
                      Generated{
                          "terrainFlat",
                          [] {
                              return Mesh::heightField({0, 1, 2, 0, 1, 3, 1, 0, 2}, 3, 3, Vec2(4), true);
                          },
                          false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshTest, GeneratorsHaveTheAskedSize) {
    auto extent = [](const Mesh& m) {
        Vec3 lo(1e9f), hi(-1e9f);
        for (const Vec3& p : m.positions)
            lo = glm::min(lo, p), hi = glm::max(hi, p);
        return hi - lo;
    };
    auto near = [](const Vec3& a, const Vec3& b) { return glm::length(a - b) < 1e-4f; };
    EXPECT_TRUE(near(extent(*Mesh::box(Vec3(1, 2, 3))), Vec3(1, 2, 3)));
    // The second argument is the whole height, round ends included: two caps of 0.5 leave 2 of
    // straight side.
    EXPECT_TRUE(near(extent(*Mesh::capsule(0.5f, 3.0f)), Vec3(1, 3, 1)));
    EXPECT_TRUE(near(extent(*Mesh::cylinder(0.5f, 2.0f)), Vec3(1, 2, 1)));
    EXPECT_TRUE(near(extent(*Mesh::plane(4, 2)), Vec3(4, 0, 2)));
    // The ring radius runs to the middle of the tube: 2 * (1 + 0.25) = 2.5 across and 2 * 0.25 =
    // 0.5 high.
    EXPECT_TRUE(near(extent(*Mesh::torus(1.0f, 0.25f)), Vec3(2.5f, 0.5f, 2.5f)));
}

TEST(MeshTest, HeightFieldFollowsTheSamplesAndTheSlope) {
    // A ramp rising 1 per unit along x: every normal leans back against the slope.
    const int columns = 5, rows = 4;
    std::vector<float> heights;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            heights.push_back(static_cast<float>(c));
    for (bool flat : {false, true}) {
        // Five columns over 4 units and four rows over 3 put the samples 1 unit apart, and the
        // field is centred, so x runs from -2 to 2 and column 0, of height 0, is at x = -2.
        auto mesh = Mesh::heightField(heights, columns, rows, Vec2(4.0f, 3.0f), flat);
        EXPECT_EQ(mesh->triangleCount(), 2u * (columns - 1) * (rows - 1));
        Vec3 expected = glm::normalize(Vec3(-1, 1, 0));
        for (std::size_t i = 0; i < mesh->vertexCount(); ++i) {
            const Vec3& p = mesh->positions[i];
            EXPECT_NEAR(p.y, p.x + 2.0f, 1e-4f) << "the height of sample column x + 2";
            EXPECT_NEAR(glm::dot(mesh->normals[i], expected), 1.0f, 1e-4f);
        }
    }
    EXPECT_EQ(Mesh::heightField({1, 2}, 2, 2, Vec2(1))->triangleCount(), 0u) << "too few samples: empty";
}

// Sharing the corners of faceted geometry must leave every face as it was: the same corners in
// the same winding, and its own normal and colour on a last vertex no other face ends on.
TEST(MeshTest, FacesThatShareCornersKeepTheirCornersWindingNormalAndColour) {
    std::vector<float> heights;
    for (int i = 0; i < 6 * 5; ++i)
        heights.push_back(std::sin(static_cast<float>(i) * 1.7f) * 2.0f);
    // 6 by 5 samples make 5 * 4 = 20 cells, so 40 faces and, with three vertices to a face, 120
    // vertices.
    const Mesh faceted = *Mesh::heightField(heights, 6, 5, Vec2(10.0f, 8.0f), true);
    Mesh tinted = faceted;
    tinted.uvs.clear(); // the terrain's faces carry no uvs, so corners meet on position alone
    // i / 3 gives the three corners of a face one colour, and a different one to each face;
    // dividing by 40 keeps red below 1 (the last is 39 / 40).
    for (std::size_t i = 0; i < tinted.positions.size(); ++i)
        tinted.colours.emplace_back(static_cast<float>(i / 3) / 40.0f, 0.5f, 1.0f, 1.0f);
    for (const Mesh* original : {&faceted, static_cast<const Mesh*>(&tinted)}) {
        Mesh shared = *original;
        shared.shareFlatCorners();
        EXPECT_TRUE(shared.flatShading);
        ASSERT_EQ(shared.indices.size(), original->indices.size());
        EXPECT_EQ(shared.normals.size(), shared.positions.size());
        EXPECT_EQ(shared.colours.size(), original->colours.empty() ? 0u : shared.positions.size());
        EXPECT_LT(shared.vertexCount(), original->vertexCount() / 2) << "corners are shared";
        std::vector<int> endsOn(shared.vertexCount(), 0);
        for (std::size_t t = 0; t < shared.indices.size(); t += 3) {
            const std::uint32_t* was = &original->indices[t];
            const std::uint32_t* now = &shared.indices[t];
            // Sharing may rotate a face's corners to bring a free vertex to the end, and turn is
            // how far. If now starts with was[1], turn is 1 and now[2] must match was[(1 + 2) % 3]
            // = was[0]. Rotation keeps the winding; a swap of two corners would fail the loop
            // below.
            int turn = 0;
            while (turn < 3 && shared.positions[now[0]] != original->positions[was[turn]])
                ++turn;
            ASSERT_LT(turn, 3) << "face " << t / 3 << " lost its first corner";
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(shared.positions[now[k]], original->positions[was[(turn + k) % 3]])
                    << "face " << t / 3;
                if (!original->uvs.empty()) {
                    EXPECT_EQ(shared.uvs[now[k]], original->uvs[was[(turn + k) % 3]]) << "face " << t / 3;
                }
            }
            // The last vertex speaks for the whole face under flat shading. was[2] will do
            // whatever the turn, since the faceted corners all carry their face's normal and
            // colour.
            EXPECT_EQ(shared.normals[now[2]], original->normals[was[2]]) << "face " << t / 3;
            if (!original->colours.empty()) {
                EXPECT_EQ(shared.colours[now[2]], original->colours[was[2]]) << "face " << t / 3;
            }
            ++endsOn[now[2]];
        }
        // A vertex ending two faces could hold the normal of just one of them, so no count may
        // exceed 1; with 40 faces that means at least 40 vertices.
        EXPECT_EQ(*std::max_element(endsOn.begin(), endsOn.end()), 1) << "two faces end on one vertex";
    }
}

TEST(MeshTest, CopiesAreNewMeshesAndEditsAreNoticed) {
    auto box = Mesh::box();
    Mesh copy = *box;
    EXPECT_NE(copy.id(), box->id());
    auto before = copy.version();
    copy.setColour(Vec4(1, 0, 0, 1));
    EXPECT_GT(copy.version(), before);
    EXPECT_EQ(copy.colours.size(), copy.vertexCount());
}

TEST(MeshTest, GeometryBuiltOnFirstUseIsMadeOnceWhenFirstNeededAndCopiesCarryTheRecipe) {
    int runs = 0;
    auto recipe = [&runs](Mesh& m) {
        ++runs;
        // The recipe replaces the whole mesh by assignment, which must not lose the built state or
        // let the version fall back.
        m = *Mesh::box(Vec3(2.0f));
    };
    using Use = std::function<void(const Mesh&)>;
    const std::pair<const char*, Use> uses[] = {
        {"bounds", [](const Mesh& m) { (void)m.bounds(); }},
        {"triangle count", [](const Mesh& m) { (void)m.triangleCount(); }},
        {"build", [](const Mesh& m) { m.build(); }},
    };
    for (const auto& [name, use] : uses) {
        runs = 0;
        Mesh lazy;
        lazy.buildOnFirstUse(recipe);
        EXPECT_FALSE(lazy.built()) << name;
        EXPECT_TRUE(lazy.positions.empty()) << name << ": nothing is made up front";
        // Copied while still unbuilt, so it holds the recipe rather than arrays and is not touched
        // by the uses of lazy.
        Mesh copy = lazy;
        auto before = lazy.version();
        use(lazy);
        use(lazy);
        EXPECT_EQ(runs, 1) << name;
        EXPECT_TRUE(lazy.built()) << name;
        EXPECT_GT(lazy.version(), before) << name << ": the renderer must upload the new arrays";
        EXPECT_EQ(lazy.triangleCount(), 12u) << name;
        // A cube of side 2 has its corners sqrt(1 + 1 + 1) from the centre.
        EXPECT_NEAR(lazy.bounds().radius, std::sqrt(3.0f), 1e-4f) << name;
        EXPECT_EQ(copy.triangleCount(), 12u) << name << ": a copy taken before builds its own";
        EXPECT_EQ(runs, 2) << name;
    }
}

} // namespace

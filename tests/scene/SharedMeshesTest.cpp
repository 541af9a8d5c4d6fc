/*
 * Holds the shared mesh table to three rules: equal shape and numbers give the same object, the
 * geometry equals what Mesh itself generates, and the table does not keep an unused mesh alive.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Mesh.h"
#include "scene/SharedMeshes.h"

namespace {

using engine::Mesh;
using engine::Vec3;
using glidepath::SharedMeshes;

TEST(SharedMeshesTest, TheSameShapeAndSizeIsOneMeshAndAnyOtherNumberAnotherOne) {
    // Comparing shared pointers compares addresses. The first mesh must be held in a variable,
    // since the table would let it go and a second call would make a new one.
    std::shared_ptr<Mesh> box = SharedMeshes::box({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(SharedMeshes::box({1.0f, 2.0f, 3.0f}), box);
    EXPECT_NE(SharedMeshes::box({1.0f, 2.0f, 3.5f}), box);
    EXPECT_NE(SharedMeshes::box({3.0f, 2.0f, 1.0f}), box);

    // Shapes never stand in for each other, even with the same numbers.
    std::shared_ptr<Mesh> cylinder = SharedMeshes::cylinder(0.5f, 2.0f, 8);
    std::shared_ptr<Mesh> cone = SharedMeshes::cone(0.5f, 2.0f, 8);
    EXPECT_NE(cylinder, cone);
    EXPECT_EQ(SharedMeshes::cylinder(0.5f, 2.0f, 8), cylinder);
    EXPECT_NE(SharedMeshes::cylinder(0.5f, 2.0f, 10), cylinder);
    std::shared_ptr<Mesh> torus = SharedMeshes::torus(2.0f, 0.5f, 16, 6);
    EXPECT_EQ(SharedMeshes::torus(2.0f, 0.5f, 16, 6), torus);
    EXPECT_NE(SharedMeshes::torus(2.0f, 0.5f, 16, 8), torus);
    std::shared_ptr<Mesh> capsule = SharedMeshes::capsule(0.5f, 2.0f, 8, 2);
    EXPECT_NE(SharedMeshes::capsule(0.5f, 2.0f, 8, 3), capsule);
    std::shared_ptr<Mesh> sphere = SharedMeshes::sphere(0.5f, 8, 6);
    // Swapped numbers must count as different, so their order is part of what identifies a mesh.
    EXPECT_NE(SharedMeshes::sphere(0.5f, 6, 8), sphere);
}

TEST(SharedMeshesTest, EachMeshIsTheGeneratorsOwnGeometry) {
    struct Case {
        std::shared_ptr<Mesh> shared, made;
    } cases[] = {
        {SharedMeshes::box({0.6f, 0.01f, 6.0f}), Mesh::box({0.6f, 0.01f, 6.0f})},
        {SharedMeshes::sphere(2.2f, 12, 8), Mesh::sphere(2.2f, 12, 8)},
        {SharedMeshes::cylinder(0.75f, 3.2f, 10), Mesh::cylinder(0.75f, 3.2f, 10)},
        {SharedMeshes::cone(1.5f, 3.0f, 16), Mesh::cone(1.5f, 3.0f, 16)},
        {SharedMeshes::capsule(1.2f, 9.0f, 12, 4), Mesh::capsule(1.2f, 9.0f, 12, 4)},
        {SharedMeshes::torus(2.4f, 0.12f, 32, 8), Mesh::torus(2.4f, 0.12f, 32, 8)},
    };
    // The floats are compared exactly, which works because both sides should come from the same
    // calculation.
    for (const Case& c : cases) {
        EXPECT_EQ(c.shared->positions, c.made->positions);
        EXPECT_EQ(c.shared->normals, c.made->normals);
        EXPECT_EQ(c.shared->indices, c.made->indices);
    }
}

TEST(SharedMeshesTest, AMeshNobodyDrawsAnyMoreIsLetGoAndMadeAfreshWhenAskedAgain) {
    // The returned shared pointer is a temporary that dies at the end of this statement, so the
    // weak one must be empty by the next.
    std::weak_ptr<Mesh> first = SharedMeshes::box({7.0f, 7.0f, 7.0f});
    EXPECT_TRUE(first.expired()) << "the table must not keep meshes alive";
    std::shared_ptr<Mesh> again = SharedMeshes::box({7.0f, 7.0f, 7.0f});
    ASSERT_NE(again, nullptr);
    // Compares contents rather than addresses, because a new mesh may land where the old one was.
    EXPECT_EQ(again->vertexCount(), Mesh::box({7.0f, 7.0f, 7.0f})->vertexCount());
}

} // namespace

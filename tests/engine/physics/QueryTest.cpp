/*
 * Checks what rays and sphere casts report about a scene: which collider is hit first, at what
 * distance, point and normal, and on which body. Tests place shapes through the fixture and
 * compare the hits with distances worked out from the geometry, often with no physics step between
 * a change and the query. Parameterised suites cover layer masks, ground mixed with other shapes,
 * and shape types, while two tests check layer names and the collision matrix without casting.
 */
#include <cmath>
#include <functional>

#include "PhysicsFixture.h"

using namespace engine;

namespace {

using QueryTest = PhysicsTest;

TEST_F(QueryTest, RaycastReportsTheClosestHit) {
    BoxCollider& near = staticBox("Near", Vec3(0.0f, 0.0f, 5.0f), Vec3(2.0f));
    staticBox("Far", Vec3(0.0f, 0.0f, 10.0f), Vec3(2.0f));
    Rigidbody& mover = floatingBody("Mover", Vec3(0.0f, 5.0f, 0.0f));

    // The direction has length 2, yet the expected distance is 4, so distances are in world units
    // and not multiples of the direction. The box is centred at z = 5 with half size 1, which puts
    // its front face at z = 4.
    auto hit = Physics::raycast(scene, Vec3(0.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 2.0f));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.get(), &near);
    EXPECT_EQ(hit->rigidbody.get(), nullptr);
    EXPECT_NEAR(hit->distance, 4.0f, 1e-4f);
    EXPECT_NEAR(hit->point.z, 4.0f, 1e-4f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);

    auto up = Physics::raycast(scene, Ray{Vec3(0.0f), Vec3(0.0f, 1.0f, 0.0f)});
    ASSERT_TRUE(up);
    EXPECT_EQ(up->rigidbody.get(), &mover);
    EXPECT_NEAR(up->distance, 4.5f, 1e-4f);

    // The limit ends just short of the front face at 4.
    EXPECT_FALSE(Physics::raycast(scene, Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f), 3.9f)) << "beyond maxDistance";
    EXPECT_FALSE(Physics::raycast(scene, Vec3(0.0f), Vec3(0.0f))) << "no direction";

    auto all = Physics::raycastAll(scene, Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->gameObject().name(), "Near");
    EXPECT_EQ(all[1].collider->gameObject().name(), "Far");
}

struct MaskCase {
    const char* name;
    int layer;
    std::uint32_t mask;
    bool hits;
};

class LayerMaskTest : public PhysicsTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(LayerMaskTest, RaycastHitsOnlyLayersInItsMask) {
    // The layer changes after the collider has been added to the running scene, so the query must
    // go by the new layer.
    staticBox("Wall", Vec3(0.0f, 0.0f, 5.0f), Vec3(2.0f)).gameObject().setLayer(GetParam().layer);
    EXPECT_EQ(Physics::raycast(scene, Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f), Physics::kInfinity, GetParam().mask)
                  .has_value(),
              GetParam().hits);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, LayerMaskTest,
    ::testing::Values(MaskCase{"DefaultLayerDefaultMask", 0, Physics::kDefaultRaycastLayers, true},
                      MaskCase{"LayerInMask", 8, 1u << 8, true},
                      MaskCase{"LayerNotInMask", 8, ~(1u << 8), false},
                      MaskCase{"IgnoreRaycastByDefault", 2, Physics::kDefaultRaycastLayers, false},
                      MaskCase{"IgnoreRaycastWhenAsked", 2, Physics::kAllLayers, true},
                      MaskCase{"EmptyMask", 0, 0u, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, LayerNamesAndMasks) {
    EXPECT_EQ(Physics::nameToLayer("Default"), 0);
    EXPECT_EQ(Physics::nameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(Physics::nameToLayer("Water"), 4);
    EXPECT_EQ(Physics::nameToLayer("Ground"), -1);
    Physics::setLayerName(8, "Ground");
    EXPECT_EQ(Physics::nameToLayer("Ground"), 8);
    EXPECT_EQ(Physics::layerToName(8), "Ground");
    // "Nowhere" names no layer and adds no bit, so the mask is 256 + 32 = 288.
    EXPECT_EQ(Physics::getMask({"Ground", "UI", "Nowhere"}), (1u << 8) | (1u << 5));
}

// The matrix is symmetric, ignores layers outside 0..31 and goes back to all-colliding on reset.
TEST_F(QueryTest, LayerCollisionMatrix) {
    Physics::ignoreLayerCollision(3, 17);
    Physics::ignoreLayerCollision(31, 31);
    // -1 and 32 lie just outside the range at either end. The loop below expects such pairs to
    // read back as colliding, and valid pairs such as 4 with 4 to be unaffected.
    Physics::ignoreLayerCollision(-1, 4);
    Physics::ignoreLayerCollision(4, 32);
    struct Pair {
        int a, b;
        bool ignored;
    };
    for (const Pair& p : {Pair{3, 17, true}, Pair{17, 3, true}, Pair{31, 31, true}, Pair{3, 3, false},
                          Pair{17, 17, false}, Pair{3, 16, false}, Pair{4, 4, false}, Pair{-1, 4, false},
                          Pair{4, 32, false}, Pair{0, 31, false}}) {
        EXPECT_EQ(Physics::getIgnoreLayerCollision(p.a, p.b), p.ignored) << p.a << "," << p.b;
        EXPECT_EQ(Physics::layersCollide(p.a, p.b), !p.ignored) << p.a << "," << p.b;
    }
    // Cleared with the layers in the opposite order from the one that set them, so both orders
    // must reach the same pair.
    Physics::ignoreLayerCollision(17, 3, false);
    EXPECT_FALSE(Physics::getIgnoreLayerCollision(3, 17));
    Physics::resetSettings();
    EXPECT_FALSE(Physics::getIgnoreLayerCollision(31, 31));
}

// A long shallow ray over a wide height field, with a post standing in it or beyond the hill.
struct GroundCase {
    const char* name;
    float postZ;       // where the post stands along the ray, 0 for none
    bool groundMasked; // the query leaves the ground's layer out
    const char* hit;   // the object hit first, empty for none
};

class GroundRayTest : public PhysicsTest, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(GroundRayTest, ClosestHitOfAGroundAndOtherShapes) {
    // 129 x 129 samples, 1 m apart: flat at 0, with a ridge 4 m high across z = 60.
    std::vector<float> heights;
    // Rows 63 to 65 are raised. With the object at z = -4, row r lies at z = r - 4, so the ridge's
    // top spans z = 59 to 61 and its near side climbs from z = 58.
    for (int row = 0; row < 129; ++row)
        for (int col = 0; col < 129; ++col)
            heights.push_back(std::abs(row - 64) < 2 ? 4.0f : 0.0f);
    GameObject& ground = object("Ground", Vec3(-64.0f, 0.0f, -4.0f));
    ground.addComponent<TerrainCollider>(129, 129, heights, Vec2(128.0f, 128.0f));
    ground.setLayer(8);
    if (GetParam().postZ > 0) staticBox("Post", Vec3(0.0f, 2.0f, GetParam().postZ), Vec3(2.0f, 4.0f, 0.2f));
    const Vec3 origin(0.0f, 3.0f, 0.0f);
    // Falls 1 mm per metre: at the ridge the ray is at about y = 2.94, below the 4 m top, but it
    // would need 3000 m to come down to the flat part. The ridge is therefore the one place where
    // it can meet the ground.
    const Vec3 direction(0.0f, -0.001f, 1.0f);
    std::uint32_t mask = GetParam().groundMasked ? ~(1u << 8) : Physics::kAllLayers;
    auto hit = Physics::raycast(scene, origin, direction, Physics::kInfinity, mask);
    ASSERT_EQ(hit.has_value(), *GetParam().hit != '\0');
    if (!hit) return;
    EXPECT_EQ(hit->collider->gameObject().name(), GetParam().hit);
    // Whatever else is in the world, a hit on the ground is where the ground alone is hit.
    auto all = Physics::raycastAll(scene, origin, direction, Physics::kInfinity, mask);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all[0].collider.get(), hit->collider.get());
    // Compared exactly, without a tolerance: both queries must arrive at the same numbers for the
    // closest hit.
    EXPECT_EQ(all[0].distance, hit->distance);
    EXPECT_EQ(all[0].point, hit->point);
    EXPECT_EQ(all[0].normal, hit->normal);
}

// The ridge's side has height 4 * (z - 58) and the ray 3 - 0.001 * z, which are equal at z = 235 /
// 4.001 = 58.735. A post at 58.85 has its face at 58.75, 15 mm behind that point; one at 58.8 has
// it at 58.7, 35 mm in front.
INSTANTIATE_TEST_SUITE_P(
    Grounds, GroundRayTest,
    ::testing::Values(GroundCase{"PostBeforeTheRidge", 20.0f, false, "Post"},
                      GroundCase{"RidgeBeforeThePost", 90.0f, false, "Ground"},
                      // The ray meets the ridge's side at z = 58.735; the post's face is 0.1 short
                      // of its centre.
                      GroundCase{"PostJustBehindTheRidgeSide", 58.85f, false, "Ground"},
                      GroundCase{"PostJustBeforeTheRidgeSide", 58.8f, false, "Post"},
                      GroundCase{"GroundOnly", 0.0f, false, "Ground"},
                      GroundCase{"GroundMaskedPostBeyond", 90.0f, true, "Post"},
                      GroundCase{"GroundMaskedNothingElse", 0.0f, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, TriggersAreHitUnlessTheQueryIgnoresThem) {
    staticBox("Zone", Vec3(0.0f, 0.0f, 5.0f), Vec3(2.0f)).setIsTrigger(true);
    staticBox("Wall", Vec3(0.0f, 0.0f, 10.0f), Vec3(2.0f));
    // No trigger argument is passed, so this fixes the default: a trigger stops the ray as a solid
    // collider does.
    auto hit = Physics::raycast(scene, Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "Zone");
    auto solid = Physics::raycast(scene, Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f), Physics::kInfinity,
                                  Physics::kDefaultRaycastLayers, TriggerInteraction::Ignore);
    ASSERT_TRUE(solid);
    EXPECT_EQ(solid->collider->gameObject().name(), "Wall");
}

TEST_F(QueryTest, RaycastSeesObjectsMovedOrResizedByCodeSinceTheLastStep) {
    BoxCollider& wall = staticBox("Wall", Vec3(0.0f, 0.0f, 5.0f), Vec3(2.0f));
    // Runs the world once with the wall at its first position. No step follows the changes below,
    // so the queries must pick them up themselves.
    steps(1);
    wall.transform().setPosition(Vec3(0.0f, 0.0f, 20.0f));
    auto hit = Physics::raycast(scene, Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 19.0f, 1e-4f);
    // Half the size is now 3 instead of 1, so the front face moves from z = 19 to z = 17.
    wall.setSize(Vec3(6.0f));
    hit = Physics::raycast(scene, Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 17.0f, 1e-4f) << "a new size rebuilds the shape";
}

TEST_F(QueryTest, RaycastHitsTheRightChildOfACompoundBody) {
    GameObject& plane = object("Plane", Vec3(0.0f));
    plane.addComponent<Rigidbody>().setUseGravity(false);
    object("Left", Vec3(-2.0f, 0.0f, 5.0f), &plane).addComponent<BoxCollider>(Vec3(1.0f));
    BoxCollider& right =
        object("Right", Vec3(2.0f, 0.0f, 5.0f), &plane).addComponent<BoxCollider>(Vec3(1.0f));
    // The ray at x = 2 passes through Right alone, as Left spans x = -2.5 to -1.5. The hit names
    // the child's own collider, but the body is the one on the parent.
    auto hit = Physics::raycast(scene, Vec3(2.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.get(), &right);
    EXPECT_EQ(hit->rigidbody->gameObject().name(), "Plane");
}

TEST_F(QueryTest, SphereCastHitsWhatTheThinRayMisses) {
    staticBox("Post", Vec3(0.8f, 0.0f, 10.0f), Vec3(1.0f));
    // The post begins at x = 0.3, so a ray along x = 0 passes beside it.
    EXPECT_FALSE(Physics::raycast(scene, Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f)));
    // The distance is how far the centre travels, not how far away the contact is. At 0.3 to the
    // side, a sphere of radius 0.5 reaches sqrt(0.25 - 0.09) = 0.4 ahead, so its centre stops at
    // 9.5 - 0.4 = 9.1.
    auto hit = Physics::sphereCast(scene, Vec3(0.0f), 0.5f, Vec3(0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "Post");
    // The sphere's side at x = 0.3 meets the post's front edge when the centre is 0.4 short of it
    // (a little later: Bullet rounds box edges by its 0.04 collision margin).
    EXPECT_NEAR(hit->distance, 9.1f, 0.03f);
    EXPECT_FALSE(Physics::sphereCast(scene, Vec3(0.0f), 0.5f, Vec3(0.0f, 0.0f, 1.0f), 8.0f));
    EXPECT_FALSE(
        Physics::sphereCast(scene, Vec3(0.0f), 0.5f, Vec3(0.0f, 0.0f, 1.0f), Physics::kInfinity, ~1u));
}

struct ShapeCase {
    const char* name;
    // Runs with the object already in the live scene, so a case that scales or turns it does so
    // before adding the collider.
    std::function<void(GameObject&)> build; // on an object at (0, 0, 5)
    Vec3 rayOrigin;                         // the ray runs along +z
    float expectedDistance;
};

class ShapeRaycastTest : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeRaycastTest, RayMeetsTheShapeWhereItsGeometrySays) {
    GetParam().build(object("Shape", Vec3(0.0f, 0.0f, 5.0f)));
    auto hit = Physics::raycast(scene, GetParam().rayOrigin, Vec3(0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(hit);
    // Bullet casts rays against round shapes iteratively; it lands within a few millimetres.
    EXPECT_NEAR(hit->distance, GetParam().expectedDistance, 5e-3f);
}

// Centre offsets shift the shape from z = 5: the box sits at 7 and is met at 6.5, the sphere of
// radius 1 sits at 6 and is met at 5. A capsule's height includes its caps, so the straight part
// reaches 4 / 2 - 0.5 = 1.5 either way.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeRaycastTest,
    ::testing::Values(
        // Scaled to 2 m and turned 45 degrees: the ray meets the front edge.
        ShapeCase{"ScaledTurnedBox",
                  [](GameObject& o) {
                      o.transform().setLocalScale(Vec3(2.0f));
                      o.transform().setLocalEulerAngles(Vec3(0.0f, 45.0f, 0.0f));
                      o.addComponent<BoxCollider>(Vec3(1.0f));
                  },
                  Vec3(0.0f), 5.0f - std::sqrt(2.0f)},
        ShapeCase{"BoxCentre", [](GameObject& o) { o.addComponent<BoxCollider>(Vec3(1.0f), Vec3(0, 0, 2)); },
                  Vec3(0.0f), 6.5f},
        ShapeCase{"SphereCentre", [](GameObject& o) { o.addComponent<SphereCollider>(1.0f, Vec3(0, 0, 1)); },
                  Vec3(0.0f), 5.0f},
        ShapeCase{"ScaledSphere",
                  [](GameObject& o) {
                      // A sphere stays round under uneven scale and takes the largest factor: its
                      // radius becomes 0.5 * 3 = 1.5 and the ray meets it at 3.5, although the
                      // scale along the ray is 1.
                      o.transform().setLocalScale(Vec3(1.0f, 3.0f, 1.0f));
                      o.addComponent<SphereCollider>(0.5f);
                  },
                  Vec3(0.0f), 3.5f},
        ShapeCase{"CapsuleSideAlongX", [](GameObject& o) { o.addComponent<CapsuleCollider>(0.5f, 4.0f, 0); },
                  Vec3(1.0f, 0.0f, 0.0f), 4.5f},
        // Past the straight part (1.5 from the middle) the round cap: 0.3 deep at 0.4 from its centre.
        ShapeCase{"CapsuleCapAlongX", [](GameObject& o) { o.addComponent<CapsuleCollider>(0.5f, 4.0f, 0); },
                  Vec3(1.9f, 0.0f, 0.0f), 4.7f}),
    [](const auto& info) { return std::string(info.param.name); });

// A collider taken off its body's object tree stays behind as a static collider.
TEST_F(QueryTest, ColliderMovedOutOfItsBodyBecomesStatic) {
    GameObject& cart = object("Cart", Vec3(0.0f));
    Rigidbody& body = cart.addComponent<Rigidbody>();
    body.setUseGravity(false);
    GameObject& crate = object("Crate", Vec3(0.0f, 0.0f, 5.0f), &cart);
    crate.addComponent<BoxCollider>(Vec3(1.0f));
    auto onCart = Physics::raycast(scene, Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(onCart);
    EXPECT_EQ(onCart->rigidbody.get(), &body);

    crate.transform().setParent(nullptr);
    // Five frames of 0.02 s at speed 10 lift the cart by 1. A crate still tied to it would rise
    // too, its underside to y = 0.5, and the ray at y = 0 would miss it.
    body.setVelocity(Vec3(0.0f, 10.0f, 0.0f));
    steps(5);
    auto left = Physics::raycast(scene, Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(left);
    EXPECT_EQ(left->rigidbody.get(), nullptr);
    EXPECT_NEAR(left->distance, 4.5f, 1e-4f);
    EXPECT_NEAR(cart.transform().position().y, 1.0f, 1e-4f);
}

// heights[row * columns + column] with the grid's first sample at the object's origin.
TEST_F(QueryTest, RaycastDownFindsTheHeightFieldSurface) {
    std::vector<float> heights;
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 9; ++col)
            heights.push_back(0.5f * float(col) + 0.25f * float(row));
    object("Terrain", Vec3(10.0f, 0.0f, 20.0f))
        .addComponent<TerrainCollider>(9, 5, heights, Vec2(8.0f, 4.0f));
    // Samples are 1 m apart, so this lands on column 14 - 10 = 4 and row 22 - 20 = 2. The height
    // there is 0.5 * 4 + 0.25 * 2 = 2.5, which is 7.5 below the start.
    auto hit = Physics::raycast(scene, Vec3(14.0f, 10.0f, 22.0f), Vec3(0.0f, -1.0f, 0.0f));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 2.5f, 1e-3f);
    EXPECT_NEAR(hit->distance, 7.5f, 1e-3f);
    // The surface rises 0.5 per metre along x and 0.25 along z, so its upward normal leans against
    // both slopes. A dot product of 1 between unit vectors means they point the same way.
    Vec3 expectedNormal = glm::normalize(Vec3(-0.5f, 1.0f, -0.25f));
    EXPECT_NEAR(glm::dot(hit->normal, expectedNormal), 1.0f, 1e-4f);
    EXPECT_FALSE(Physics::raycast(scene, Vec3(9.0f, 10.0f, 22.0f), Vec3(0.0f, -1.0f, 0.0f)))
        << "off the grid";
}

TEST_F(QueryTest, RaycastHitsAScaledTriangleMesh) {
    GameObject& roof = object("Roof", Vec3(0.0f, 1.0f, 0.0f));
    roof.transform().setLocalScale(Vec3(2.0f, 1.0f, 2.0f));
    std::vector<Vec3> vertices{{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    roof.addComponent<MeshCollider>(vertices, std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2});
    // Scaling by 2 takes the corners from 1 to 2 along x and z. The point (1.5, -1.5) is on the
    // roof only because of the scale, and x = 2.5 below is past the scaled edge.
    auto hit = Physics::raycast(scene, Vec3(1.5f, 5.0f, -1.5f), Vec3(0.0f, -1.0f, 0.0f));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 1.0f, 1e-4f);
    EXPECT_FALSE(Physics::raycast(scene, Vec3(2.5f, 5.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f)));
}

TEST_F(QueryTest, DestroyedColliderIsNotHit) {
    BoxCollider& wall = staticBox("Wall", Vec3(0.0f, 0.0f, 5.0f), Vec3(2.0f));
    // The wall has been through a step before it goes, and none follows destroy, so the query
    // itself must already leave it out.
    steps(1);
    destroy(wall.gameObject());
    EXPECT_FALSE(Physics::raycast(scene, Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f)));
}

} // namespace

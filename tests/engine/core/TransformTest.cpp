/*
 * Builds small object trees in a fresh Scene, moves, turns, scales or reparents their nodes, and
 * compares what is read back with values worked out by hand or with glm. A world pose depends on
 * the ancestors, so several tests change a node above and read one below. The change count is
 * checked beside the pose: it must rise when a node above moves and stay put when only a sibling
 * does. Poses are compared within a small tolerance, but the matrix test compares bytes.
 */
#include <cstring>

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Scene.h"

using namespace engine;

namespace {

// Passes when the two vectors are less than 0.0001 apart, which leaves room for float rounding in
// chained rotations. A NaN in either one makes the comparison false, so it fails the check.
void expectNear(const Vec3& a, const Vec3& b) {
    EXPECT_LT(glm::length(a - b), 1e-4f)
        << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

TEST(TransformTest, ChildFollowsParentPose) {
    Scene scene;
    GameObject& parent = scene.createObject("parent");
    GameObject& child = scene.createObject("child", &parent);
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setRotation(fromEuler(0, 90, 0));
    child.transform().setLocalPosition({0, 0, 2});
    expectNear(child.transform().position(), {12, 0, 0}); // forward of a right-turned parent is +x
    expectNear(child.transform().forward(), {1, 0, 0});
    std::uint64_t before = child.transform().changeCount();
    parent.transform().setPosition({0, 5, 0});
    EXPECT_GT(child.transform().changeCount(), before) << "moving the parent moves the child";
    // Setting the position leaves the parent's turn in place, so the child still hangs 2 along +x:
    // (0, 5, 0) + (2, 0, 0).
    expectNear(child.transform().position(), {2, 5, 0});
}

TEST(TransformTest, SetParentKeepsWorldPoseOrLocalPose) {
    Scene scene;
    GameObject& a = scene.createObject("a");
    GameObject& b = scene.createObject("b");
    a.transform().setPosition({5, 0, 0});
    b.transform().setPosition({1, 1, 1});
    // With true the world pose is kept and the local one is worked out anew: (1, 1, 1) - (5, 0, 0)
    // = (-4, 1, 1).
    b.transform().setParent(&a.transform(), true);
    expectNear(b.transform().position(), {1, 1, 1});
    expectNear(b.transform().localPosition(), {-4, 1, 1});
    // With false the local numbers are kept, so once b has no parent they become its world
    // position and it jumps to (-4, 1, 1). Losing its parent must also put it back among the roots
    // beside a.
    b.transform().setParent(nullptr, false);
    expectNear(b.transform().position(), {-4, 1, 1});
    EXPECT_EQ(scene.roots().size(), 2u);
}

TEST(TransformTest, FindsChildrenByNamePathAndDepth) {
    Scene scene;
    GameObject& plane = scene.createObject("Plane");
    GameObject& body = scene.createObject("Body", &plane);
    GameObject& wing = scene.createObject("Wing", &body);
    EXPECT_EQ(plane.findChild("Body"), &body);
    EXPECT_EQ(plane.findChild("Body/Wing"), &wing);
    // findChild looks one level down for each name in the path, so a grandchild needs its full
    // path from here; findDeep finds it by its bare name at any depth.
    EXPECT_EQ(plane.findChild("Wing"), nullptr);
    EXPECT_EQ(plane.findDeep("Wing"), &wing);
    wing.setActive(false);
    EXPECT_EQ(scene.find("Wing"), nullptr) << "scene search sees active objects only";
    EXPECT_EQ(scene.find("Body"), &body);
}

} // namespace

namespace {

// A quaternion and its negative describe the same rotation, so the sign of the dot product is
// dropped. The limit of 1 - 0.00001 lets the two differ by about half a degree.
void expectSameRotation(const Quat& a, const Quat& b) {
    EXPECT_GT(std::abs(glm::dot(a, b)), 1.0f - 1e-5f);
}

} // namespace

// World rotations are kept between reads; every way an ancestor can turn must reach the child.
TEST(TransformTest, ChildRotationFollowsEveryChangeAbove) {
    Scene scene;
    GameObject& root = scene.createObject("root");
    GameObject& mid = scene.createObject("mid", &root);
    GameObject& leaf = scene.createObject("leaf", &mid);
    GameObject& other = scene.createObject("other");
    // Every turn in this test is about the y axis, so the expected yaw is the plain sum of the
    // local angles down the chain, here 0 + 0 + 10. Each rotation is read before the next change,
    // so a value kept from that read would show up as a wrong angle.
    leaf.transform().setLocalRotation(fromEuler(0, 10, 0));
    expectSameRotation(leaf.transform().rotation(), fromEuler(0, 10, 0));
    root.transform().setRotation(fromEuler(0, 90, 0));
    expectSameRotation(leaf.transform().rotation(), fromEuler(0, 100, 0));
    // The leaf's yaw is now 90 - 30 + 10 = 70.
    mid.transform().setLocalEulerAngles({0, -30, 0});
    expectSameRotation(leaf.transform().rotation(), fromEuler(0, 70, 0));
    other.transform().setRotation(fromEuler(0, 45, 0));
    // mid keeps its local -30 and trades the root's 90 for the 45 of its new parent: 45 - 30 + 10
    // = 25. The rotate call below adds 5 to that parent, which gives 30.
    mid.transform().setParent(&other.transform(), false);
    expectSameRotation(leaf.transform().rotation(), fromEuler(0, 25, 0));
    other.transform().rotate({0, 5, 0});
    expectSameRotation(leaf.transform().rotation(), fromEuler(0, 30, 0));
    expectNear(leaf.transform().forward(), fromEuler(0, 30, 0) * kForward);
}

TEST(TransformTest, SetPositionAndRotationMatchesSettingEachUnderATurnedScaledParent) {
    Scene scene;
    GameObject& parent = scene.createObject("parent");
    parent.transform().setPosition({3, 1, -2});
    parent.transform().setRotation(fromEuler(20, 60, 10));
    // The scale makes the two ways differ if either forgets it: a world offset from the parent has
    // to be halved, as well as turned back, to become a local position.
    parent.transform().setLocalScale({2, 2, 2});
    GameObject& both = scene.createObject("both", &parent);
    GameObject& each = scene.createObject("each", &parent);
    GameObject& child = scene.createObject("child", &both);
    child.transform().setLocalPosition({0, 0, 1});
    const Vec3 p(7, -1, 4);
    const Quat q = fromEuler(5, 200, -15);
    // Read before the move, so that the later comparison shows the single combined call counting
    // as a move for the child as well.
    std::uint64_t before = child.transform().changeCount();
    both.transform().setPositionAndRotation(p, q);
    each.transform().setPosition(p);
    each.transform().setRotation(q);
    expectNear(both.transform().localPosition(), each.transform().localPosition());
    expectSameRotation(both.transform().localRotation(), each.transform().localRotation());
    expectNear(both.transform().position(), p);
    expectSameRotation(both.transform().rotation(), q);
    EXPECT_GT(child.transform().changeCount(), before) << "the subtree hears of the move";
    // The child sits 1 ahead of its parent in local units, and the scale of 2 from the topmost
    // node makes that 2 in world units, along the direction given by q.
    expectNear(child.transform().position(), p + q * Vec3(0, 0, 2));
}

// A move marks the subtree only down to nodes nobody read since the last move; whatever was read
// in between, every later read must see the newest pose, and the change count must move with it
// and only with it.
TEST(TransformTest, EveryMoveReachesTheSubtreeWhateverWasReadBetweenMoves) {
    // What is read between moves, and at which node, decides which nodes count as read since the
    // last move. Reading mid leaves the leaf unread, while reading the leaf's rotation goes
    // through the whole chain.
    enum class Read { Nothing, Count, Position, Rotation, Matrix, DrawnPose };
    for (Read read :
         {Read::Nothing, Read::Count, Read::Position, Read::Rotation, Read::Matrix, Read::DrawnPose}) {
        SCOPED_TRACE(int(read));
        Scene scene;
        GameObject& root = scene.createObject("root");
        GameObject& mid = scene.createObject("mid", &root);
        GameObject& leaf = scene.createObject("leaf", &mid);
        GameObject& aside = scene.createObject("aside", &root);
        leaf.transform().setLocalPosition({0, 0, 1});
        // Asking for the count must not change it, so two reads in a row agree.
        const std::uint64_t before = leaf.transform().changeCount();
        EXPECT_EQ(leaf.transform().changeCount(), before) << "nothing moved";
        aside.transform().setLocalPosition({5, 0, 0});
        EXPECT_EQ(leaf.transform().changeCount(), before) << "a sibling's move is not this one's";
        for (int turn = 1; turn <= 3; ++turn) {
            switch (read) {
            case Read::Nothing:
                break;
            case Read::Count:
                (void)mid.transform().changeCount();
                break;
            case Read::Position:
                (void)mid.transform().position();
                break;
            case Read::Rotation:
                (void)leaf.transform().rotation();
                break;
            case Read::Matrix:
                (void)mid.transform().localToWorldMatrix();
                break;
            case Read::DrawnPose:
                // This one writes instead of reading: it gives the leaf a drawn pose that the
                // moves below must clear. The quaternion takes w first, so this is no rotation.
                leaf.transform().setDrawnPose({0, 0, 0}, Quat(1, 0, 0, 0));
                break;
            }
            // Two moves with no read between them: the second finds the subtree marked.
            root.transform().setPosition({100, 0, 0});
            // The turn number is cast because braces refuse to narrow an int to a float.
            root.transform().setPositionAndRotation({float(turn), 0, 0}, fromEuler(0, 90.0f * turn, 0));
        }
        EXPECT_NE(leaf.transform().changeCount(), before);
        EXPECT_FALSE(leaf.transform().hasDrawnPose()) << "a move above clears the drawn pose";
        const Quat turned = fromEuler(0, 270, 0);
        // After the third turn the root is at x = 3 with a yaw of 270, which points forward along
        // -x, so the leaf ends at (2, 0, 0).
        expectNear(leaf.transform().position(), Vec3(3, 0, 0) + turned * Vec3(0, 0, 1));
        expectSameRotation(leaf.transform().rotation(), turned);
        expectNear(leaf.transform().transformPoint(Vec3(0)), leaf.transform().position());
        const std::uint64_t settled = leaf.transform().changeCount();
        // A move in the middle of the chain must reach the leaf too, after everything was read and
        // settled: it rises by 1 to (2, 1, 0).
        mid.transform().setLocalPosition({0, 1, 0});
        EXPECT_GT(leaf.transform().changeCount(), settled);
        expectNear(leaf.transform().position(), Vec3(3, 1, 0) + turned * Vec3(0, 0, 1));
    }
}

// Unturned nodes take a shortcut to their matrix; it must be the full product's to the bit (signed
// zeros included), or anything compared or drawn from it would change.
TEST(TransformTest, AnUnturnedNodesMatrixIsTheFullProductToTheBit) {
    // tiny is below the smallest normal float and huge is close to the largest, so products of
    // them can vanish or overflow to infinity. The bits must agree even then.
    const float tiny = 1e-40f, huge = 3e38f;
    const struct {
        Vec3 position;
        Vec3 scale;
    } cases[] = {
        {{1.5f, -2.0f, 3.25f}, {1.0f, 2.0f, 0.5f}}, {{-0.0f, 0.0f, -0.0f}, {1.0f, 1.0f, 1.0f}},
        {{-0.0f, -7.0f, 0.0f}, {tiny, huge, 3.0f}}, {{huge, -huge, tiny}, {0.25f, 4.0f, 1.0f}},
        {{1.0f, 2.0f, 3.0f}, {0.0f, 1.0f, 1.0f}},  // a flat node takes the product
        {{1.0f, 2.0f, 3.0f}, {-1.0f, 1.0f, 2.0f}}, // so does a mirrored one
        {{-0.0f, 2.0f, 3.0f}, {-0.0f, 1.0f, 2.0f}},
    };
    Scene scene;
    GameObject& parent = scene.createObject("parent");
    GameObject& child = scene.createObject("child", &parent);
    parent.transform().setLocalPosition({4.0f, -1.0f, 0.5f});
    parent.transform().setLocalRotation(fromEuler(10.0f, 30.0f, -5.0f));
    // The parent takes each case before the child does, so the child's expected matrix is built on
    // a parent with the same position and scale.
    for (const auto& c : cases)
        for (Transform* t : {&parent.transform(), &child.transform()}) {
            t->setLocalPosition(c.position);
            t->setLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
            t->setLocalScale(c.scale);
            const Mat4 local = glm::translate(Mat4(1.0f), c.position) *
                               glm::mat4_cast(Quat(1.0f, 0.0f, 0.0f, 0.0f)) * glm::scale(Mat4(1.0f), c.scale);
            const Mat4 expected = t->parent() ? t->parent()->localToWorldMatrix() * local : local;
            const Mat4& actual = t->localToWorldMatrix();
            // Comparing bytes is stricter than ==, which treats 0.0 and -0.0 as equal. A Mat4 is
            // sixteen floats without padding, so no stray bytes take part.
            EXPECT_EQ(std::memcmp(&actual, &expected, sizeof(Mat4)), 0)
                << (t->parent() ? "child" : "root") << " at " << c.position.x << "," << c.position.y << ","
                << c.position.z << " scaled " << c.scale.x << "," << c.scale.y << "," << c.scale.z;
        }
}

#include <gtest/gtest.h>

#include "engine/core/Scene.h"

using namespace engine;

namespace {

void expectNear(const Vec3& a, const Vec3& b) {
    EXPECT_LT(glm::length(a - b), 1e-4f) << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << ","
                                         << b.z;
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
    expectNear(child.transform().position(), {2, 5, 0});
}

TEST(TransformTest, SetParentKeepsWorldPoseOrLocalPose) {
    Scene scene;
    GameObject& a = scene.createObject("a");
    GameObject& b = scene.createObject("b");
    a.transform().setPosition({5, 0, 0});
    b.transform().setPosition({1, 1, 1});
    b.transform().setParent(&a.transform(), true);
    expectNear(b.transform().position(), {1, 1, 1});
    expectNear(b.transform().localPosition(), {-4, 1, 1});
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
    EXPECT_EQ(plane.findChild("Wing"), nullptr);
    EXPECT_EQ(plane.findDeep("Wing"), &wing);
    wing.setActive(false);
    EXPECT_EQ(scene.find("Wing"), nullptr) << "scene search sees active objects only";
    EXPECT_EQ(scene.find("Body"), &body);
}

} // namespace

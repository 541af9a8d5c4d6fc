/*
 * Checks the camera's mapping between world and screen points, its aspect ratio and the lookup of
 * the main camera. The tests share a fixture with one tagged camera, moved and turned off the axes
 * so that a mapping which ignored its position or rotation would fail. Screen size and time are
 * global, so set-up fixes them before the scene starts.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::reset();
        Screen::setSize(540, 960);
        GameObject& o = scene.createObject("Main Camera");
        o.setTag(Camera::kMainCameraTag);
        o.transform().setPosition(Vec3(1, 2, -3));
        o.transform().setEulerAngles(Vec3(10, 30, 0));
        camera = &o.addComponent<Camera>();
        camera->fieldOfView = 50.0f;
        scene.start();
    }
    Scene scene;
    // Points to a component inside scene, so it is not to be used once its object has been
    // destroyed.
    Camera* camera = nullptr;
};

// On the 540 by 960 screen a point straight ahead lands at the centre, (270, 480), and z carries
// its distance of 10 along the view direction.
TEST_F(CameraTest, ScreenPointsUseTopLeftPixelsAndDepth) {
    Camera& c = *camera;
    const Transform& t = c.transform();
    Vec3 ahead = t.position() + t.forward() * 10.0f;
    Vec3 centre = c.worldToScreenPoint(ahead);
    EXPECT_NEAR(centre.x, 270.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 480.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    Vec3 rightUp = c.worldToScreenPoint(ahead + t.right() + t.up());
    EXPECT_GT(rightUp.x, 270.0f) << "right is +x";
    EXPECT_LT(rightUp.y, 480.0f) << "up is towards the top, smaller y";
    // At depth d the top edge of the picture is d * tan(fov / 2) above the axis.
    Vec3 top = c.worldToScreenPoint(ahead + t.up() * (10.0f * std::tan(glm::radians(25.0f))));
    EXPECT_NEAR(top.y, 0.0f, 1e-2f);
}

// Takes points at several depths to the screen and back. The ray is compared by direction: the
// cross product of two unit vectors is near zero when they are parallel, and the positive dot
// product then rules out a ray pointing backwards.
TEST_F(CameraTest, ScreenToWorldAndRaysInvertWorldToScreen) {
    const Vec3 worldPoints[] = {{0, 0, 5}, {4, -1, 20}, {-6, 8, 40}, {1.5f, 2.5f, 3}};
    for (const Vec3& world : worldPoints) {
        Vec3 screen = camera->worldToScreenPoint(world);
        EXPECT_LT(glm::length(camera->screenToWorldPoint(screen) - world), 1e-3f);
        Ray ray = camera->screenPointToRay(screen.x, screen.y);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        Vec3 toPoint = world - ray.origin;
        EXPECT_LT(glm::length(glm::cross(glm::normalize(toPoint), ray.direction)), 1e-4f)
            << "the ray passes the point";
        EXPECT_GT(glm::dot(toPoint, ray.direction), 0.0f);
    }
}

TEST_F(CameraTest, AspectFollowsTheScreenOrTheTarget) {
    EXPECT_FLOAT_EQ(camera->aspect(), 540.0f / 960.0f);
    // The 200 by 100 target replaces the screen for both results: the aspect becomes 2, and the
    // centre moves from x = 270 to x = 100.
    camera->targetTexture = RenderTexture::create(200, 100);
    EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
    EXPECT_NEAR(camera->worldToScreenPoint(camera->transform().position() + camera->transform().forward()).x,
                100.0f, 1e-3f);
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    // Enabled but untagged, so it must not be picked, even when the tagged camera is disabled or
    // destroyed.
    scene.createObject("other").addComponent<Camera>();
    EXPECT_EQ(Camera::main(scene), camera);
    camera->setEnabled(false);
    EXPECT_EQ(Camera::main(scene), nullptr);
    camera->setEnabled(true);
    // The lookup right after this runs with no scene update between, so a destroyed camera must
    // drop out at once.
    destroy(camera->gameObject());
    EXPECT_EQ(Camera::main(scene), nullptr);
}

} // namespace

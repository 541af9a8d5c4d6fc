#include <gtest/gtest.h>

#include <vector>

#include "core/LevelLimit.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace {

// Stands in for the plane and keeps every in-limits change.
class RecordingPlane : public engine::Behaviour, public glidepath::IPlaneInLimits {
  public:
    void SetInLimits(bool i_InLimits) override { changes.push_back(i_InLimits); }
    std::vector<bool> changes;
};

TEST(LevelLimitTest, StayingInsideSetsThePlaneInLimitsAndLeavingSetsItOut) {
    engine::Time::reset();
    engine::Physics::resetSettings();
    engine::Scene scene;
    scene.start();
    engine::GameObject& volume = scene.createObject("LevelLimit");
    volume.addComponent<engine::BoxCollider>(engine::Vec3(10.0f)).setIsTrigger(true);
    volume.addComponent<glidepath::LevelLimit>();

    engine::GameObject& plane = scene.createObject("Plane");
    plane.addComponent<engine::BoxCollider>(engine::Vec3(1.0f));
    auto& body = plane.addComponent<engine::Rigidbody>();
    body.setUseGravity(false);
    body.setIsKinematic(true);
    auto& recorder = plane.addComponent<RecordingPlane>();

    for (int i = 0; i < 3; ++i)
        scene.frame(0.02);
    ASSERT_FALSE(recorder.changes.empty());
    EXPECT_TRUE(recorder.changes.back());

    recorder.changes.clear();
    plane.transform().setPosition(engine::Vec3(100.0f, 0.0f, 0.0f));
    for (int i = 0; i < 3; ++i)
        scene.frame(0.02);
    EXPECT_EQ(recorder.changes, std::vector<bool>{false});
}

} // namespace

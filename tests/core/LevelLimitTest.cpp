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

// A level-limit volume: a trigger box of the given size at the origin.
void addLevelLimit(engine::Scene& scene, float size) {
    engine::GameObject& volume = scene.createObject("LevelLimit");
    volume.addComponent<engine::BoxCollider>(engine::Vec3(size)).setIsTrigger(true);
    volume.addComponent<glidepath::LevelLimit>();
}

TEST(LevelLimitTest, StayingInsideSetsThePlaneInLimitsAndLeavingSetsItOut) {
    engine::Time::reset();
    engine::Physics::resetSettings();
    engine::Scene scene;
    scene.start();
    addLevelLimit(scene, 10.0f);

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

namespace {

// Every collider inside stays each step, and the plane is told once a step that it is in
// limits; a collider leaving another volume in that step still has the last word over those
// before it, and a collider staying after it sets the plane back in limits.
TEST(LevelLimitTest, EachStepEndsWithTheLastWordOfAnyVolume) {
    engine::Time::reset();
    engine::Physics::resetSettings();
    engine::Scene scene;
    scene.start();
    // Created first, the crates come first in each step's order: a stays in the large volume,
    // a leaves the small one, b stays in the large one.
    auto crate = [&](const char* name, float x) -> engine::GameObject& {
        engine::GameObject& o = scene.createObject(name);
        o.transform().setPosition(engine::Vec3(x, 0.0f, 0.0f));
        o.addComponent<engine::BoxCollider>(engine::Vec3(1.0f));
        o.addComponent<engine::Rigidbody>().setIsKinematic(true);
        return o;
    };
    engine::GameObject& a = crate("A", 0.0f);
    crate("B", 5.0f);
    for (float size : {20.0f, 4.0f}) {
        addLevelLimit(scene, size);
    }
    auto& plane = scene.createObject("Plane").addComponent<RecordingPlane>();
    for (int i = 0; i < 3; ++i)
        scene.frame(0.02);
    EXPECT_EQ(plane.changes, (std::vector<bool>(4, true))) << "each volume once in each step after the first";

    plane.changes.clear();
    a.transform().setPosition(engine::Vec3(-5.0f, 0.0f, 0.0f));
    scene.frame(0.02);
    EXPECT_EQ(plane.changes, (std::vector<bool>{true, false, true}));
}

// The plane told is the one found at each step: a plane switched off is told nothing more, and
// the one that takes its place is told from its first step.
TEST(LevelLimitTest, TellsThePlaneActiveAtEachStep) {
    engine::Time::reset();
    engine::Physics::resetSettings();
    engine::Scene scene;
    scene.start();
    addLevelLimit(scene, 10.0f);
    engine::GameObject& crate = scene.createObject("Crate");
    crate.addComponent<engine::BoxCollider>(engine::Vec3(1.0f));
    crate.addComponent<engine::Rigidbody>().setIsKinematic(true);
    engine::GameObject& first = scene.createObject("First");
    auto& one = first.addComponent<RecordingPlane>();
    for (int i = 0; i < 3; ++i)
        scene.frame(0.02);
    EXPECT_EQ(one.changes, (std::vector<bool>{true, true}));

    first.setActive(false);
    engine::GameObject& second = scene.createObject("Second");
    auto& two = second.addComponent<RecordingPlane>();
    one.changes.clear();
    for (int i = 0; i < 2; ++i)
        scene.frame(0.02);
    EXPECT_TRUE(one.changes.empty());
    EXPECT_EQ(two.changes, (std::vector<bool>{true, true}));
}

} // namespace

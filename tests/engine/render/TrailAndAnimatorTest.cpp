/*
 * Drives a small scene frame by frame and checks what a trail renderer and an animator have done
 * after a known number of frames. Each test builds objects and components in code, starts the
 * scene, then alternates between changing an input (a move, a trigger, a boolean) and running
 * frames of fixed length, so that positions, colours and point counts can be worked out by hand.
 * Time is global to the engine, so it is reset before any object is created.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"

using namespace engine;

namespace {

class TrailTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::reset();
        object = &scene.createObject("plane");
        trail = &object->addComponent<TrailRenderer>();
        // One second at 0.1 s a frame lets a trail hold ten points, the number the tests below
        // count on.
        trail->time = 1.0f;
        scene.start();
    }
    // Moves one unit along x per frame of 0.1 s.
    void fly(int frames) {
        for (int i = 0; i < frames; ++i) {
            // The move comes before the frame, so the trail sees the new position in that same
            // frame and its newest point lies exactly at the object.
            object->transform().translate(Vec3(1, 0, 0), Space::World);
            scene.frame(0.1);
        }
    }
    Scene scene;
    GameObject* object = nullptr;
    TrailRenderer* trail = nullptr;
};

TEST_F(TrailTest, LaysPointsWhileMovingAndForgetsThemAfterItsTime) {
    fly(5);
    EXPECT_EQ(trail->positionCount(), 5u);
    EXPECT_EQ(trail->points().back().position, object->transform().position());
    fly(20);
    // Twenty-five points have been laid by now, one a frame; the first fifteen have outlived their
    // second and are gone.
    EXPECT_EQ(trail->positionCount(), 10u) << "one second of points at ten frames a second";
    for (int i = 0; i < 5; ++i)
        scene.frame(0.1); // standing still lays nothing
    EXPECT_EQ(trail->positionCount(), 5u);
}

TEST_F(TrailTest, ClearEmptiesItAndTimeZeroOrNotEmittingKeepsItEmpty) {
    fly(5);
    trail->clear();
    EXPECT_EQ(trail->positionCount(), 0u);
    fly(1);
    EXPECT_EQ(trail->positionCount(), 1u) << "it carries on from where the object is";
    trail->time = 0.0f; // the plane's trails before the level starts
    fly(3);
    EXPECT_EQ(trail->positionCount(), 0u);
    trail->time = 1.0f;
    trail->emitting = false;
    fly(3);
    EXPECT_EQ(trail->positionCount(), 0u);
}

// An "Idle" state and a one-second "Fall" clip that drops a child rock and reddens its material.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::reset();
        GameObject& root = scene.createObject("RockFall");
        rock = &scene.createObject("Rock", &root);
        rock->transform().setLocalPosition(Vec3(0, 10, 0));
        shared = Material::create(Vec4(1));
        rock->addComponent<MeshRenderer>(Mesh::box(), shared);
        animator = &root.addComponent<Animator>();
        AnimationClip fall;
        fall.length = 1.0f;
        // Tracks find their target by name. The keys at 0 equal the rock's set-up pose and colour,
        // so entering the state causes no jump, and values in between lie on a straight line from
        // key to key.
        fall.tracks = {
            {AnimatedProperty::LocalPosition, "Rock", {{0, Vec4(0, 10, 0, 0)}, {1, Vec4(0, 0, 0, 0)}}},
            {AnimatedProperty::LocalEulerAngles, "Rock", {{0, Vec4(0)}, {1, Vec4(0, 0, 90, 0)}}},
            {AnimatedProperty::MaterialColour, "Rock", {{0, Vec4(1)}, {1, Vec4(1, 0, 0, 1)}}}};
        animator->addState({"Idle", {}, 1.0f});
        animator->addState({"Fall", fall, 1.0f});
        animator->addTransition({"Idle", "Fall", AnimatorTransition::Condition::Trigger, "Action"});
        scene.start();
    }
    void seconds(double s) {
        // Frames are 0.05 s long. Adding 0.5 before the cast rounds to the nearest count: should
        // 0.5 / 0.05 come out a hair under 10, a plain cast would run nine frames.
        for (int i = 0; i < static_cast<int>(s / 0.05 + 0.5); ++i)
            scene.frame(0.05);
    }
    Vec3 rockPosition() const { return rock->transform().localPosition(); }
    // Reads whichever material the renderer holds now; once the colour track has run, that is no
    // longer the one in shared.
    Vec4 rockColour() const { return rock->getComponent<MeshRenderer>()->sharedMaterial()->colour; }

    Scene scene;
    GameObject* rock = nullptr;
    Animator* animator = nullptr;
    std::shared_ptr<Material> shared;
};

TEST_F(AnimatorTest, TriggerPlaysTheClipOnceAndRewindRestoresTheStart) {
    seconds(1.0);
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_EQ(rockPosition(), Vec3(0, 10, 0));
    animator->setTrigger("Action");
    seconds(0.5);
    EXPECT_EQ(animator->currentState(), "Fall");
    EXPECT_FALSE(animator->getTrigger("Action")) << "the transition consumed the trigger";
    // Of the ten frames, the first enters Fall at time 0 and the other nine advance it to 0.45 s:
    // 10 - 10 * 0.45 = 5.5.
    EXPECT_NEAR(rockPosition().y, 5.5f, 0.3f);
    seconds(2.0);
    EXPECT_NEAR(rockPosition().y, 0.0f, 1e-4f) << "a clip that does not loop holds its last key";
    EXPECT_NEAR(rock->transform().localEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(rockColour(), Vec4(1, 0, 0, 1));
    EXPECT_EQ(shared->colour, Vec4(1)) << "the colour track works on the rock's own material";

    animator->rewind();
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_EQ(rockPosition(), Vec3(0, 10, 0));
    // Compares the four components with the identity (w comes first), so a quaternion of opposite
    // sign would fail although it stands for the same rotation.
    EXPECT_NEAR(glm::length(rock->transform().localRotation() - Quat(1, 0, 0, 0)), 0.0f, 1e-5f);
    EXPECT_EQ(rockColour(), Vec4(1));
    seconds(1.0);
    EXPECT_EQ(rockPosition(), Vec3(0, 10, 0)) << "it waits for the next trigger";
    animator->setTrigger("Action");
    seconds(1.5);
    EXPECT_NEAR(rockPosition().y, 0.0f, 1e-4f) << "and can fire again";
}

TEST_F(AnimatorTest, AnInstantiatedCopyAnimatesAndRewindsOnlyItsOwnObjects) {
    animator->setTrigger("Action");
    seconds(0.5); // the original is half way down
    GameObject& copy = scene.instantiate(animator->gameObject());
    Animator* copyAnimator = copy.getComponent<Animator>();
    Transform* copyRock = copy.transform().find("Rock");
    ASSERT_NE(copyRock, nullptr);
    float copyStart = copyRock->localPosition().y; // the pose it woke with
    EXPECT_EQ(copyAnimator->currentState(), "Idle");
    copyAnimator->setTrigger("Action");
    seconds(1.5);
    EXPECT_NEAR(copyRock->localPosition().y, 0.0f, 1e-4f);
    EXPECT_NEAR(rockPosition().y, 0.0f, 1e-4f) << "the original finished its own fall";
    animator->rewind();
    EXPECT_EQ(rockPosition(), Vec3(0, 10, 0));
    EXPECT_NEAR(copyRock->localPosition().y, 0.0f, 1e-4f) << "rewinding the original leaves the copy";
    copyAnimator->rewind();
    EXPECT_NEAR(copyRock->localPosition().y, copyStart, 1e-4f);
    EXPECT_EQ(rockPosition(), Vec3(0, 10, 0));
    // Frames run after the destroy and before the rewind, so the copy's animator meets a rock that
    // has gone although it recorded a pose for it.
    destroy(copyRock->gameObject());
    seconds(0.1);
    copyAnimator->rewind(); // its rock is gone: nothing left to restore
    EXPECT_EQ(copy.transform().find("Rock"), nullptr);
}

TEST_F(AnimatorTest, RewindDropsAPendingTrigger) {
    animator->setTrigger("Unused");
    // No frame runs between this and the rewind, so the trigger is still pending; had it survived,
    // the ten frames afterwards would have entered Fall.
    animator->setTrigger("Action");
    animator->rewind();
    seconds(0.5);
    EXPECT_EQ(animator->currentState(), "Idle");
}

// Objects and states that show up after the animator has run still have their start pose taken
// the first time they are seen, before a clip moves them.
TEST_F(AnimatorTest, TargetsAndStatesAddedLaterAreRecordedBeforeTheyMove) {
    GameObject& root = animator->gameObject();
    // Turned after the scene has started, so getting 30 degrees back later shows that the pose was
    // not simply kept from start-up.
    root.transform().setLocalEulerAngles(Vec3(0, 30, 0));
    seconds(0.5);

    // A state added with no change to the hierarchy, animating the root, which no track touched yet.
    AnimationClip spin;
    spin.length = 1.0f;
    spin.tracks = {
        {AnimatedProperty::LocalEulerAngles, "", {{0, Vec4(0, 90, 0, 0)}, {1, Vec4(0, 180, 0, 0)}}}};
    animator->addState({"Spin", spin, 1.0f});
    animator->addTransition({"Idle", "Spin", AnimatorTransition::Condition::Trigger, "Spin"});
    animator->setTrigger("Spin");
    seconds(0.5);
    ASSERT_EQ(animator->currentState(), "Spin");
    EXPECT_GT(root.transform().localEulerAngles().y, 90.0f);
    animator->rewind();
    EXPECT_NEAR(root.transform().localEulerAngles().y, 30.0f, 1e-3f);

    // A child the falling clip names, renamed into place after the animator has run for a while.
    GameObject& dust = scene.createObject("Dust", &root);
    dust.transform().setLocalPosition(Vec3(5, 0, 0));
    AnimationClip blow;
    blow.length = 1.0f;
    blow.tracks = {{AnimatedProperty::LocalPosition, "Cloud", {{0, Vec4(0)}, {1, Vec4(0, 3, 0, 0)}}}};
    animator->addState({"Blow", blow, 1.0f});
    animator->addTransition({"Idle", "Blow", AnimatorTransition::Condition::Trigger, "Blow"});
    // Frames run while no object is called Cloud, so a search for the target that found nothing
    // must not stick: the rename below has to be noticed without a child being added or removed.
    seconds(0.5);
    dust.setName("Cloud");
    seconds(0.2);
    animator->setTrigger("Blow");
    seconds(0.5);
    ASSERT_EQ(animator->currentState(), "Blow");
    // At 0.45 s the height is 3 * 0.45 = 1.35, within the tolerance.
    EXPECT_NEAR(dust.transform().localPosition().y, 1.5f, 0.2f);
    animator->rewind();
    // The clip's first key has x = 0, so getting x = 5 back shows that the recorded pose comes
    // from before the clip.
    EXPECT_EQ(dust.transform().localPosition(), Vec3(5, 0, 0));
}

TEST(AnimatorBoolTest, ABooleanSwitchesALoopingStateOnAndOff) {
    Time::reset();
    Scene scene;
    GameObject& light = scene.createObject("WarningLight");
    light.addComponent<MeshRenderer>(Mesh::sphere(), Material::create(Vec4(0.2f, 0, 0, 1)));
    Animator& animator = light.addComponent<Animator>();
    AnimationClip blink;
    blink.length = 0.4f;
    blink.loop = true;
    blink.tracks = {{AnimatedProperty::MaterialColour,
                     "",
                     {{0, Vec4(1, 0, 0, 1)}, {0.2f, Vec4(0.2f, 0, 0, 1)}, {0.4f, Vec4(1, 0, 0, 1)}}}};
    animator.addState({"Off", {}, 1.0f});
    animator.addState({"Blink", blink, 1.0f});
    animator.addTransition({"Off", "Blink", AnimatorTransition::Condition::BoolTrue, "Action"});
    animator.addTransition({"Blink", "Off", AnimatorTransition::Condition::BoolFalse, "Action"});
    scene.start();
    auto colour = [&] { return light.getComponent<MeshRenderer>()->sharedMaterial()->colour; };
    animator.setBool("Action", true);
    // The state is entered in the first frame at time 0; 24 frames later it is 0.08 s into its second loop.
    for (int i = 0; i < 25; ++i)
        scene.frame(0.02);
    EXPECT_EQ(animator.currentState(), "Blink");
    // 0.08 s is two fifths of the 0.2 s leg from red 1 to red 0.2: 1 - 0.4 * 0.8 = 0.68.
    EXPECT_NEAR(colour().r, 0.68f, 0.01f);
    animator.setBool("Action", false);
    scene.frame(0.02);
    EXPECT_EQ(animator.currentState(), "Off");
    animator.rewind();
    EXPECT_NEAR(colour().r, 0.2f, 1e-5f) << "rewind restores the colour from before the first blink";
}

} // namespace

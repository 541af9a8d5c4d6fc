#include <algorithm>
#include <cstring>
#include <functional>

#include "PhysicsFixture.h"

using namespace engine;

namespace {

// Consecutive equal lines become "line *N", so a sequence reads as Enter, Stay *N, Exit.
std::vector<std::string> runLengths(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> out;
    std::string current;
    int count = 0;
    auto flush = [&] {
        if (count == 1) out.push_back(current);
        if (count > 1) out.push_back(current + " *" + std::to_string(count));
    };
    for (const std::string& line : lines) {
        if (line.rfind(prefix, 0) != 0) continue;
        if (line == current) {
            ++count;
            continue;
        }
        flush();
        current = line;
        count = 1;
    }
    flush();
    return out;
}

using NotificationTest = PhysicsTest;

// The ball's centre crosses x = -1.5 .. 1.5 (overlapping the gate) in 15 steps of 0.2.
TEST_F(NotificationTest, TriggerCrossingIsEnterStayExitOnBothSides) {
    object("Gate", Vec3(0.0f)).addComponent<BoxCollider>(Vec3(2.0f)).setIsTrigger(true);
    listen(*scene.find("Gate"), "gate");
    GameObject& ball = object("Ball", Vec3(-3.05f, 0.0f, 0.0f));
    ball.addComponent<SphereCollider>(0.5f);
    ball.addComponent<Rigidbody>().setUseGravity(false);
    ball.addComponent<SteadyVelocity>(Vec3(10.0f, 0.0f, 0.0f));
    listen(ball, "ball");

    steps(40);
    Lines lines = take();
    EXPECT_EQ(runLengths(lines, "gate:"),
              (Lines{"gate:TriggerEnter:Ball", "gate:TriggerStay:Ball *14", "gate:TriggerExit:Ball"}));
    EXPECT_EQ(runLengths(lines, "ball:"),
              (Lines{"ball:TriggerEnter:Gate", "ball:TriggerStay:Gate *14", "ball:TriggerExit:Gate"}));
}

// Two tagged colliders of one body pass a trigger one after the other: each has its own
// sequence, the first one's exit does not end the second one's stay, and the body's object
// hears both although its listener is disabled.
TEST_F(NotificationTest, TwoCollidersOfOneBodyInOneTriggerEachHaveTheirOwnSequence) {
    object("Gate", Vec3(0.0f)).addComponent<BoxCollider>(Vec3(2.0f)).setIsTrigger(true);
    listen(*scene.find("Gate"), "gate");
    GameObject& plane = object("Plane", Vec3(-3.0f, 0.0f, 0.0f));
    plane.addComponent<Rigidbody>().setUseGravity(false);
    plane.addComponent<SteadyVelocity>(Vec3(10.0f, 0.0f, 0.0f));
    GameObject& nose = object("Nose", Vec3(-2.1f, 0.0f, 0.0f), &plane);
    nose.setTag("Player");
    nose.addComponent<BoxCollider>(Vec3(0.5f));
    GameObject& tail = object("Tail", Vec3(-4.1f, 0.0f, 0.0f), &plane);
    tail.setTag("Parts");
    tail.addComponent<BoxCollider>(Vec3(0.5f));
    listen(plane, "plane").setEnabled(false);

    steps(50);
    Lines lines = take();
    EXPECT_EQ(runLengths(lines, "gate:TriggerEnter"),
              (Lines{"gate:TriggerEnter:Nose", "gate:TriggerEnter:Tail"}));
    EXPECT_EQ(runLengths(lines, "gate:TriggerExit"),
              (Lines{"gate:TriggerExit:Nose", "gate:TriggerExit:Tail"}));
    // Each overlaps the gate while its centre is within 1.25 of the gate's: 12 poses, 10 steps apart.
    std::vector<std::string> noseOnly, tailOnly;
    for (const std::string& l : lines) {
        if (l.rfind("gate:", 0) != 0) continue;
        (l.ends_with(":Nose") ? noseOnly : tailOnly).push_back(l);
    }
    EXPECT_EQ(runLengths(noseOnly, "gate:"),
              (Lines{"gate:TriggerEnter:Nose", "gate:TriggerStay:Nose *11", "gate:TriggerExit:Nose"}));
    EXPECT_EQ(runLengths(tailOnly, "gate:"),
              (Lines{"gate:TriggerEnter:Tail", "gate:TriggerStay:Tail *11", "gate:TriggerExit:Tail"}));
    auto count = [&](const std::string& line) { return std::count(lines.begin(), lines.end(), line); };
    EXPECT_EQ(count("plane:TriggerEnter:Gate"), 2);
    EXPECT_EQ(count("plane:TriggerStay:Gate"), 22);
    EXPECT_EQ(count("plane:TriggerExit:Gate"), 2);
}

// A body of several parts flies through a volume large enough to hold it whole: each part
// allowed to meet the volume has its own sequence while the body is partly in, wholly in and
// partly out again; a part whose layer the volume ignores is never reported; a listener added
// while the body is inside hears the very next step.
TEST_F(NotificationTest, BodyOfManyPartsWhollyInsideAVolumeReportsEachAllowedPart) {
    Physics::ignoreLayerCollision(0, 7);
    object("Volume", Vec3(0.0f)).addComponent<BoxCollider>(Vec3(6.0f)).setIsTrigger(true);
    listen(*scene.find("Volume"), "volume");
    GameObject& plane = object("Plane", Vec3(-6.0f, 0.0f, 0.0f));
    plane.addComponent<Rigidbody>().setUseGravity(false);
    plane.addComponent<SteadyVelocity>(Vec3(5.0f, 0.0f, 0.0f));
    for (const char* name : {"Nose", "Tail", "Wing"}) {
        float x = name[0] == 'N' ? 0.5f : name[0] == 'T' ? -0.5f : 0.0f;
        GameObject& part = object(name, Vec3(-6.0f + x, name[0] == 'W' ? 0.6f : 0.0f, 0.0f), &plane);
        part.addComponent<BoxCollider>(Vec3(0.5f));
        if (name[0] == 'W') part.setLayer(7);
    }
    // Until the body's centre is at x = 0, well inside.
    while (plane.transform().position().x < 0.0f)
        steps(1);
    Lines in = take();
    ASSERT_FALSE(in.empty());
    EXPECT_EQ(in.back(), "volume:TriggerStay:Tail");
    listen(plane, "late");
    steps(1);
    EXPECT_EQ(take(), (Lines{"volume:TriggerStay:Nose", "late:TriggerStay:Volume", "volume:TriggerStay:Tail",
                             "late:TriggerStay:Volume"}))
        << "a listener added while inside hears the next step";
    steps(200);
    Lines all = in;
    Lines rest = take();
    all.insert(all.end(), rest.begin(), rest.end());
    std::vector<std::string> nose, tail;
    for (const std::string& l : all) {
        EXPECT_FALSE(l.ends_with("Wing")) << l;
        if (l.rfind("volume:", 0) != 0) continue;
        (l.ends_with(":Nose") ? nose : tail).push_back(l);
    }
    ASSERT_EQ(runLengths(nose, "volume:").size(), 3u);
    EXPECT_EQ(runLengths(nose, "volume:").front(), "volume:TriggerEnter:Nose");
    EXPECT_EQ(runLengths(nose, "volume:").back(), "volume:TriggerExit:Nose");
    ASSERT_EQ(runLengths(tail, "volume:").size(), 3u);
    EXPECT_EQ(runLengths(tail, "volume:").back(), "volume:TriggerExit:Tail");
    EXPECT_EQ(nose.size(), tail.size()) << "the parts are alike, one behind the other";
}

// The plane carries a trigger sensor next to its solid box: the sensor meets the zone (trigger
// against trigger) but never the plane's own box.
TEST_F(NotificationTest, TriggerOnABodyMovesWithItAndMeetsStaticTriggers) {
    object("Zone", Vec3(0.0f)).addComponent<BoxCollider>(Vec3(2.0f)).setIsTrigger(true);
    listen(*scene.find("Zone"), "zone");
    GameObject& plane = object("Plane", Vec3(-3.1f, 5.0f, 0.0f));
    plane.addComponent<BoxCollider>(Vec3(1.0f));
    plane.addComponent<Rigidbody>().setUseGravity(false);
    plane.addComponent<SteadyVelocity>(Vec3(10.0f, 0.0f, 0.0f));
    GameObject& sensor = object("Sensor", Vec3(-3.1f, 0.0f, 0.0f), &plane);
    sensor.addComponent<SphereCollider>(0.5f).setIsTrigger(true);
    listen(plane, "plane");
    steps(40);
    Lines lines = take();
    EXPECT_EQ(runLengths(lines, "zone:"),
              (Lines{"zone:TriggerEnter:Sensor", "zone:TriggerStay:Sensor *14", "zone:TriggerExit:Sensor"}));
    EXPECT_EQ(runLengths(lines, "plane:"),
              (Lines{"plane:TriggerEnter:Zone", "plane:TriggerStay:Zone *14", "plane:TriggerExit:Zone"}));
}

TEST_F(NotificationTest, IgnoredPairNeitherCollidesNorReports) {
    BoxCollider& ground = staticBox("Ground", Vec3(0.0f, -0.5f, 0.0f), Vec3(20.0f, 1.0f, 20.0f));
    GameObject& box = object("Box", Vec3(0.0f, 1.0f, 0.0f));
    BoxCollider& collider = box.addComponent<BoxCollider>(Vec3(1.0f));
    box.addComponent<Rigidbody>();
    listen(box, "box");
    Physics::ignoreCollision(collider, ground);
    EXPECT_TRUE(world().isIgnoringCollision(ground, collider));
    steps(50);
    EXPECT_EQ(take(), Lines{});
    EXPECT_LT(box.transform().position().y, -1.0f);
}

// An ignore named while one collider is out of the world holds when it comes back; naming a
// pair twice and then allowing it once lets it collide again; a pair of two colliders that
// each ignore someone else still collides.
TEST_F(NotificationTest, IgnoresHoldAcrossReactivationAndCountEachPairOnce) {
    BoxCollider& ground = staticBox("Ground", Vec3(0.0f, -0.5f, 0.0f), Vec3(20.0f, 1.0f, 20.0f));
    GameObject& box = object("Box", Vec3(0.0f, 1.0f, 0.0f));
    BoxCollider& collider = box.addComponent<BoxCollider>(Vec3(1.0f));
    box.addComponent<Rigidbody>();
    GameObject& other = object("Other", Vec3(5.0f, 1.0f, 0.0f));
    BoxCollider& otherCollider = other.addComponent<BoxCollider>(Vec3(1.0f));
    other.addComponent<Rigidbody>();
    listen(box, "box");
    listen(other, "other");
    box.setActive(false);
    steps(1);
    Physics::ignoreCollision(collider, ground);
    Physics::ignoreCollision(ground, collider);
    Physics::ignoreCollision(otherCollider, collider); // far apart: gives Other an ignore too
    box.setActive(true);
    steps(50);
    EXPECT_EQ(runLengths(take(), "box:"), Lines{}) << "the ignore made while inactive holds";
    EXPECT_LT(box.transform().position().y, -1.0f);
    EXPECT_NEAR(other.transform().position().y, 0.5f, 0.05f)
        << "Other and Ground both ignore Box, not each other";

    box.transform().setPosition(Vec3(0.0f, 1.0f, 0.0f));
    Physics::ignoreCollision(collider, ground, false);
    steps(50);
    Lines lines = take();
    ASSERT_FALSE(runLengths(lines, "box:").empty());
    EXPECT_EQ(runLengths(lines, "box:").front(), "box:CollisionEnter:Ground")
        << "allowed again once, although named twice";
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.05f);
}

// What the plane's damage code does from inside a part's collision callback: every part leaves
// the plane, loses its constraints and is pushed along its own forward axis for one step.
class BreakApart : public Behaviour {
  public:
    explicit BreakApart(std::vector<Rigidbody*>& parts) : m_parts(&parts) {}
    void onCollisionEnter(const Collision&) override {
        if (broken) return;
        broken = true;
        for (Rigidbody* part : *m_parts) {
            part->transform().setParent(nullptr);
            part->setConstraints(kConstraintsNone);
            part->addForce(part->transform().forward() * 3000.0f);
        }
    }
    bool broken = false;

  private:
    std::vector<Rigidbody*>* m_parts;
};

TEST_F(NotificationTest, PartsReleasedInsideACollisionCallbackFlyOffOnTheirOwn) {
    staticBox("Ground", Vec3(0.0f, -0.5f, 0.0f), Vec3(50.0f, 1.0f, 50.0f));
    GameObject& plane = object("Plane", Vec3(0.0f, 5.0f, 0.0f));
    plane.addComponent<Rigidbody>().setUseGravity(false);
    plane.addComponent<SteadyVelocity>(Vec3(0.0f, -5.0f, 0.0f));
    std::vector<Rigidbody*> parts;
    for (const char* name : {"Wing", "Tail"}) {
        GameObject& part = object(name, Vec3(0.0f, 5.0f, name[0] == 'W' ? 1.0f : -1.0f), &plane);
        part.setTag("Parts");
        if (name[0] == 'T') part.transform().setLocalEulerAngles(Vec3(0.0f, 180.0f, 0.0f));
        part.addComponent<BoxCollider>(Vec3(0.5f));
        auto& body = part.addComponent<Rigidbody>();
        body.setConstraints(kFreezeAll);
        parts.push_back(&body);
    }
    auto& wingBreak = parts[0]->gameObject().addComponent<BreakApart>(parts);
    steps(20);
    ASSERT_FALSE(wingBreak.broken) << "still in the air";
    while (!wingBreak.broken && Time::frameCount() < 60)
        steps(1);
    ASSERT_TRUE(wingBreak.broken);
    steps(1);
    for (Rigidbody* part : parts)
        EXPECT_EQ(part->transform().parent(), nullptr);
    EXPECT_GT(parts[0]->velocity().z, 50.0f) << "the wing flies forward";
    EXPECT_LT(parts[1]->velocity().z, -50.0f) << "the tail, turned around, flies backward";
    steps(10);
    EXPECT_GT(parts[0]->transform().position().z, 10.0f);
}

TEST_F(NotificationTest, InstantiatedCopiesAreBodiesOfTheirOwn) {
    staticBox("Ground", Vec3(0.0f, -0.5f, 0.0f), Vec3(50.0f, 1.0f, 50.0f));
    GameObject& original = object("Crate", Vec3(0.0f, 1.0f, 0.0f));
    original.addComponent<BoxCollider>(Vec3(1.0f));
    original.addComponent<Rigidbody>().setMass(3.0f);
    GameObject& copy = scene.instantiate(original);
    copy.transform().setPosition(Vec3(5.0f, 3.0f, 0.0f));
    steps(150);
    EXPECT_EQ(world().bodyCount(), 2u);
    EXPECT_FLOAT_EQ(copy.getComponent<Rigidbody>()->mass(), 3.0f);
    EXPECT_NEAR(copy.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(copy.transform().position().x, 5.0f, 0.02f);
    EXPECT_NEAR(original.transform().position().y, 0.5f, 0.02f);
}

struct FrozenCase {
    const char* name;
    bool kinematic;
    std::uint32_t constraints;
};

class FrozenPartTest : public PhysicsTest, public ::testing::WithParamInterface<FrozenCase> {};

// The plane's parts hang under the moving plane on bodies that follow their transform; they must
// report touching the static ground although Bullet would not pair such bodies with statics.
TEST_P(FrozenPartTest, PartUnderMovingParentReportsTouchingStaticGround) {
    staticBox("Ground", Vec3(0.0f, -0.5f, 0.0f), Vec3(20.0f, 1.0f, 20.0f)).gameObject().setTag("Ground");
    listen(*scene.find("Ground"), "ground");
    GameObject& plane = object("Plane", Vec3(0.0f, 3.0f, 0.0f));
    plane.addComponent<Rigidbody>().setUseGravity(false);
    plane.addComponent<SteadyVelocity>(Vec3(0.0f, -5.0f, 0.0f));
    GameObject& wing = object("Wing", Vec3(0.0f, 3.0f, 0.0f), &plane);
    wing.setTag("Parts");
    wing.addComponent<BoxCollider>(Vec3(1.0f, 0.2f, 1.0f));
    auto& body = wing.addComponent<Rigidbody>();
    body.setIsKinematic(GetParam().kinematic);
    body.setConstraints(GetParam().constraints);
    ContactJournal& wingEar = listen(wing, "wing");

    steps(20); // still 1 m above the ground
    EXPECT_EQ(take(), Lines{});
    steps(20);
    Lines lines = take();
    ASSERT_FALSE(lines.empty());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "ground:CollisionEnter:Wing") << "the collider created first hears first";
    EXPECT_EQ(lines[1], "wing:CollisionEnter:Ground");
    EXPECT_EQ(wingEar.entered.tag, "Ground");
    ASSERT_FALSE(wingEar.entered.contacts.empty());
    EXPECT_GT(wingEar.entered.contacts[0].normal.y, 0.99f) << "the wing came down on the ground's top";
    EXPECT_NEAR(wing.transform().position().y, plane.transform().position().y, 1e-5f)
        << "the part stays in place";
}

INSTANTIATE_TEST_SUITE_P(Bodies, FrozenPartTest,
                         ::testing::Values(FrozenCase{"FrozenDynamic", false, kFreezeAll},
                                           FrozenCase{"Kinematic", true, kConstraintsNone}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NotificationTest, KinematicBodiesReportTouchingEachOther) {
    GameObject& a = object("A", Vec3(0.0f));
    a.addComponent<BoxCollider>(Vec3(1.0f));
    a.addComponent<Rigidbody>().setIsKinematic(true);
    GameObject& b = object("B", Vec3(0.9f, 0.0f, 0.0f));
    b.addComponent<BoxCollider>(Vec3(1.0f));
    b.addComponent<Rigidbody>().setConstraints(kFreezeAll);
    listen(a, "a");
    steps(2);
    EXPECT_EQ(take(), (Lines{"a:CollisionEnter:B", "a:CollisionStay:B"}));
}

// A box dropped on the ground: the record names the ground and its tag, points up, and the
// resting contact stays a Stay for as long as it lasts.
TEST_F(NotificationTest, RestingContactStaysWithoutFlickerAndDescribesTheOtherSide) {
    staticBox("Ground", Vec3(0.0f, -0.5f, 0.0f), Vec3(20.0f, 1.0f, 20.0f)).gameObject().setTag("Runway");
    GameObject& box = object("Box", Vec3(0.0f, 1.0f, 0.0f));
    box.addComponent<BoxCollider>(Vec3(1.0f));
    auto& body = box.addComponent<Rigidbody>();
    ContactJournal& boxEar = listen(box, "box");
    ContactJournal& groundEar = listen(*scene.find("Ground"), "ground");

    while (take().empty() && Time::frameCount() < 100)
        steps(1);
    EXPECT_EQ(boxEar.last.tag, "Runway");
    EXPECT_EQ(boxEar.last.gameObject.get(), scene.find("Ground"));
    EXPECT_EQ(boxEar.last.rigidbody.get(), nullptr);
    ASSERT_FALSE(boxEar.last.contacts.empty());
    EXPECT_GT(boxEar.last.contacts[0].normal.y, 0.99f);
    EXPECT_GT(boxEar.last.relativeVelocity.y, 0.0f) << "the ground moves up relative to the falling box";
    EXPECT_EQ(groundEar.last.rigidbody.get(), &body);
    EXPECT_LT(groundEar.last.contacts[0].normal.y, -0.99f);

    steps(100);
    Lines lines = take();
    EXPECT_EQ(runLengths(lines, "box:"), (Lines{"box:CollisionStay:Ground *100"}));
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
}

TEST_F(NotificationTest, IgnoredLayersNeitherCollideNorReport) {
    Physics::ignoreLayerCollision(8, 9);
    staticBox("Ground", Vec3(0.0f, -0.5f, 0.0f), Vec3(20.0f, 1.0f, 20.0f)).gameObject().setLayer(8);
    GameObject& box = object("Box", Vec3(0.0f, 1.0f, 0.0f));
    box.setLayer(9);
    box.addComponent<BoxCollider>(Vec3(1.0f));
    box.addComponent<Rigidbody>();
    listen(box, "box");
    steps(50);
    EXPECT_EQ(take(), Lines{});
    EXPECT_LT(box.transform().position().y, -1.0f);
}

struct LeaveCase {
    const char* name;
    std::function<void(Collider&)> leave;
};

class SilentLeaveTest : public PhysicsTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(SilentLeaveTest, ColliderLeavingRaisesNoExit) {
    object("Gate", Vec3(0.0f)).addComponent<BoxCollider>(Vec3(2.0f)).setIsTrigger(true);
    listen(*scene.find("Gate"), "gate");
    Rigidbody& ball = floatingBody("Ball", Vec3(0.0f));
    steps(2);
    EXPECT_EQ(take(), (Lines{"gate:TriggerEnter:Ball", "gate:TriggerStay:Ball"}));
    GetParam().leave(*ball.getComponent<BoxCollider>());
    steps(3);
    EXPECT_EQ(take(), Lines{});
    EXPECT_EQ(world().touchingPairCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SilentLeaveTest,
    ::testing::Values(LeaveCase{"Disabled", [](Collider& c) { c.setEnabled(false); }},
                      LeaveCase{"Deactivated", [](Collider& c) { c.gameObject().setActive(false); }},
                      LeaveCase{"ObjectDestroyed", [](Collider& c) { destroy(c.gameObject()); }},
                      LeaveCase{"ColliderDestroyed", [](Collider& c) { destroy(c); }},
                      LeaveCase{"LayerOutOfReach",
                                [](Collider& c) {
                                    Physics::ignoreLayerCollision(0, 7);
                                    c.gameObject().setLayer(7);
                                }},
                      LeaveCase{"RigidbodyDestroyed", [](Collider& c) { destroy(*c.attachedRigidbody()); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NotificationTest, ReEnabledColliderEntersAgain) {
    object("Gate", Vec3(0.0f)).addComponent<BoxCollider>(Vec3(2.0f)).setIsTrigger(true);
    listen(*scene.find("Gate"), "gate");
    Rigidbody& ball = floatingBody("Ball", Vec3(0.0f));
    steps(1);
    ball.getComponent<BoxCollider>()->setEnabled(false);
    steps(1);
    ball.getComponent<BoxCollider>()->setEnabled(true);
    steps(1);
    EXPECT_EQ(take(), (Lines{"gate:TriggerEnter:Ball", "gate:TriggerEnter:Ball"}));
}

// A trigger volume that switches itself off when something enters, as a checkpoint does.
class OneShot : public Behaviour {
  public:
    void onTriggerEnter(Collider&) override { getComponent<BoxCollider>()->setEnabled(false); }
};

TEST_F(NotificationTest, ColliderDisabledInsideItsCallbackGetsNothingMore) {
    GameObject& ring = object("Ring", Vec3(0.0f));
    ring.addComponent<BoxCollider>(Vec3(2.0f)).setIsTrigger(true);
    ring.addComponent<OneShot>();
    listen(ring, "ring");
    Rigidbody& first = floatingBody("First", Vec3(-0.55f, 0.0f, 0.0f));
    floatingBody("Second", Vec3(0.55f, 0.0f, 0.0f));
    listen(first.gameObject(), "first");
    steps(3);
    // The ring's own journal heard the first entry, after which the ring left both pairs silently.
    EXPECT_EQ(take(), (Lines{"ring:TriggerEnter:First"}));
}

// Destroys another behaviour when the first trigger enters.
class Silencer : public Behaviour {
  public:
    void onTriggerEnter(Collider&) override {
        if (target) destroy(*target);
        target = nullptr;
    }
    Behaviour* target = nullptr;
};

class ManyReceiversTest : public PhysicsTest, public ::testing::WithParamInterface<int> {};

// Every behaviour on a trigger's object hears it in the order they were added, however many
// there are; one destroyed by an earlier behaviour's callback hears nothing from then on.
TEST_P(ManyReceiversTest, EveryBehaviourHearsInOrderUntilDestroyed) {
    const int journals = GetParam();
    GameObject& gate = object("Gate", Vec3(0.0f));
    gate.addComponent<BoxCollider>(Vec3(2.0f)).setIsTrigger(true);
    std::vector<ContactJournal*> heard;
    heard.push_back(&listen(gate, "g0"));
    Silencer& silencer = gate.addComponent<Silencer>();
    for (int i = 1; i < journals; ++i)
        heard.push_back(&listen(gate, "g" + std::to_string(i)));
    silencer.target = heard.back();
    floatingBody("Ball", Vec3(0.0f));
    steps(2);
    // The last journal comes after the silencer, so it is gone before the first Enter reaches it.
    Lines expected;
    for (const char* kind : {"TriggerEnter", "TriggerStay"})
        for (int i = 0; i + 1 < journals; ++i)
            expected.push_back("g" + std::to_string(i) + ":" + kind + ":Ball");
    EXPECT_EQ(take(), expected);
}

INSTANTIATE_TEST_SUITE_P(Counts, ManyReceiversTest, ::testing::Values(3, 7));

// A static trigger whose parent gains a body moves with that body from then on.
TEST_F(NotificationTest, StaticTriggerTakenOnByANewBodyFollowsIt) {
    object("Wall", Vec3(6.1f, 0.0f, 0.0f))
        .addComponent<BoxCollider>(Vec3(1.0f, 4.0f, 4.0f))
        .setIsTrigger(true);
    listen(*scene.find("Wall"), "wall");
    GameObject& cart = object("Cart", Vec3(0.0f));
    GameObject& sensor = object("Sensor", Vec3(0.0f), &cart);
    sensor.addComponent<SphereCollider>(0.5f).setIsTrigger(true);
    steps(2);
    EXPECT_EQ(take(), Lines{}) << "two statics never meet";
    Rigidbody& body = cart.addComponent<Rigidbody>();
    body.setUseGravity(false);
    cart.addComponent<SteadyVelocity>(Vec3(10.0f, 0.0f, 0.0f));
    // 0.2 a step, contacts tested where each step begins: the sensor's edge passes the wall's
    // face at x = 5.6 in the 27th step.
    steps(26);
    EXPECT_EQ(take(), Lines{});
    steps(4);
    EXPECT_EQ(runLengths(take(), "wall:"), (Lines{"wall:TriggerEnter:Sensor", "wall:TriggerStay:Sensor *3"}));
    EXPECT_NEAR(sensor.transform().position().x, 6.0f, 1e-4f);
}

// Everything a pile of boxes reports, and where they end up, bit for bit.
std::vector<std::string> runPile() {
    Time::reset();
    std::vector<std::string> journal;
    {
        Scene scene;
        GameObject& ground = scene.createObject("Ground");
        ground.transform().setPosition(Vec3(0.0f, -0.5f, 0.0f));
        ground.addComponent<BoxCollider>(Vec3(20.0f, 1.0f, 20.0f));
        ground.addComponent<ContactJournal>(journal, "ground");
        std::vector<GameObject*> boxes;
        for (int i = 0; i < 12; ++i) {
            GameObject& box = scene.createObject("Box" + std::to_string(i));
            box.transform().setPosition(
                Vec3(0.3f * float(i % 3), 1.0f + 1.1f * float(i), 0.2f * float(i % 2)));
            box.transform().setLocalEulerAngles(Vec3(7.0f * float(i), 11.0f * float(i), 0.0f));
            if (i % 2)
                box.addComponent<BoxCollider>(Vec3(1.0f));
            else
                box.addComponent<SphereCollider>(0.5f);
            box.addComponent<Rigidbody>();
            box.addComponent<ContactJournal>(journal, box.name());
            boxes.push_back(&box);
        }
        for (int frame = 0; frame < 150; ++frame) {
            scene.frame(0.02);
            if (frame % 10) continue;
            for (GameObject* box : boxes) {
                Vec3 p = box->transform().position();
                std::uint32_t bits[3];
                std::memcpy(bits, &p, sizeof(bits));
                journal.push_back(box->name() + "@" + std::to_string(bits[0]) + "," +
                                  std::to_string(bits[1]) + "," + std::to_string(bits[2]));
            }
        }
    }
    return journal;
}

TEST_F(NotificationTest, IdenticalRunsGiveIdenticalNotificationsAndPositions) {
    std::vector<std::string> first = runPile();
    std::vector<std::string> second = runPile();
    EXPECT_GT(first.size(), 500u);
    EXPECT_EQ(first, second);
}

} // namespace

// Pairs of objects that neither move nor change keep their contacts from step to step without
// being tested again; any move, resize or filter change must still show at once.
TEST_F(NotificationTest, StillKinematicPairsKeepTouchingUntilOneMovesOrIsIgnored) {
    BoxCollider& wall = staticBox("Wall", Vec3(0.0f), Vec3(1.0f));
    GameObject& k = object("K", Vec3(0.9f, 0.0f, 0.0f));
    BoxCollider& kBox = k.addComponent<BoxCollider>(Vec3(1.0f));
    k.addComponent<Rigidbody>().setIsKinematic(true);
    GameObject& trigger = object("T", Vec3(-0.2f, 0.0f, 0.9f));
    trigger.addComponent<BoxCollider>(Vec3(1.0f)).setIsTrigger(true);
    trigger.addComponent<Rigidbody>().setIsKinematic(true);
    listen(k, "k");
    listen(trigger, "t");
    steps(50);
    Lines still = take();
    EXPECT_EQ(runLengths(still, "k:"), (Lines{"k:CollisionEnter:Wall", "k:CollisionStay:Wall *49"}));
    EXPECT_EQ(runLengths(still, "t:"), (Lines{"t:TriggerEnter:Wall", "t:TriggerStay:Wall *49"}));

    world().ignoreCollision(wall, kBox, true);
    steps(2);
    world().ignoreCollision(wall, kBox, false);
    steps(1);
    EXPECT_EQ(take(), (Lines{"t:TriggerStay:Wall", "t:TriggerStay:Wall", "k:CollisionEnter:Wall",
                             "t:TriggerStay:Wall"}))
        << "the pair ignored while still leaves silently and enters again when allowed";

    k.transform().setPosition(Vec3(3.0f, 0.0f, 0.0f));
    trigger.transform().setLocalScale(Vec3(0.2f));
    steps(1);
    EXPECT_EQ(take(), (Lines{"k:CollisionExit:Wall", "t:TriggerExit:Wall"}));
    k.transform().setPosition(Vec3(0.9f, 0.0f, 0.0f));
    steps(1);
    EXPECT_EQ(take(), (Lines{"k:CollisionEnter:Wall"}));
}

// A body still inside a large volume, then half in, then just clear of it, then back: the
// volume's answer must follow each pose, also while the body rests between moves.
TEST_F(NotificationTest, BodyDeepInsideOrJustClearOfALargeVolumeKeepsItsStateWhileStill) {
    object("Bounds", Vec3(0.0f)).addComponent<BoxCollider>(Vec3(100.0f)).setIsTrigger(true);
    listen(*scene.find("Bounds"), "bounds");
    GameObject& k = object("K", Vec3(0.0f));
    k.addComponent<BoxCollider>(Vec3(1.0f));
    k.addComponent<Rigidbody>().setIsKinematic(true);
    struct Move {
        float x;
        Lines expected;
    };
    const Move moves[] = {
        {0.0f, {"bounds:TriggerEnter:K", "bounds:TriggerStay:K *9"}},
        {49.8f, {"bounds:TriggerStay:K *10"}}, // half out
        {0.0f, {"bounds:TriggerStay:K *10"}},
        {50.6f, {"bounds:TriggerExit:K"}}, // 0.1 clear of the face
        {0.0f, {"bounds:TriggerEnter:K", "bounds:TriggerStay:K *9"}},
        {-50.48f, {"bounds:TriggerStay:K *10"}}, // 0.02 still inside
    };
    for (const Move& move : moves) {
        k.transform().setPosition(Vec3(move.x, 0.0f, 0.0f));
        steps(10);
        EXPECT_EQ(runLengths(take(), "bounds:"), move.expected) << "at x = " << move.x;
    }
}

// A height field flat at 0 but for one raised sample, at column 8 of row 1 of a 10 x 4 grid two
// metres apart (so at x = 16, z = 2). A box carried 1 m above the ground meets it only near that
// sample.
TEST_F(NotificationTest, BoxCarriedOverAHeightFieldTouchesOnlyWhereTheGroundRises) {
    std::vector<float> heights(40, 0.0f);
    heights[1 * 10 + 8] = 3.0f;
    object("Terrain", Vec3(0.0f)).addComponent<TerrainCollider>(10, 4, heights, Vec2(18.0f, 6.0f));
    GameObject& box = object("Box", Vec3(-1.0f, 1.0f, 2.0f));
    box.addComponent<BoxCollider>(Vec3(0.5f));
    box.addComponent<Rigidbody>().setIsKinematic(true);
    listen(box, "box");
    auto sweep = [&](float z) {
        std::vector<float> touching;
        for (float x = -1.0f; x <= 19.0f; x += 0.25f) {
            box.transform().setPosition(Vec3(x, 1.0f, z));
            steps(1);
            Lines lines = take();
            if (!lines.empty() && lines.back().find(":CollisionExit:") == std::string::npos)
                touching.push_back(x);
        }
        box.transform().setPosition(Vec3(-1.0f, 1.0f, z));
        steps(1);
        take();
        return touching;
    };
    std::vector<float> onRow = sweep(2.0f);
    ASSERT_FALSE(onRow.empty()) << "the raised sample is under the row";
    // The slopes around the sample fall 3 m over 2 m: the box's bottom (0.75 m up) meets them
    // within about 1.5 m of it, plus the box's half width.
    EXPECT_GT(onRow.front(), 14.0f);
    EXPECT_LT(onRow.back(), 18.0f);
    EXPECT_EQ(sweep(6.0f), std::vector<float>{}) << "row 3 is flat";
    EXPECT_EQ(sweep(0.0f), std::vector<float>{}) << "row 0 is flat";
}

// Two kinematic parts touching under one carrier that flies and turns, as the parts of a plane
// do: the contact stays without flicker, its normal and points follow the carrier, and a part
// moved under the carrier shows at once, even in a step in which the carrier moves too.
TEST_F(NotificationTest, PartsCarriedAsOnePieceKeepTouchingAndFollowTheCarrier) {
    GameObject& carrier = object("Carrier", Vec3(0.0f));
    GameObject& a = object("A", Vec3(0.0f), &carrier);
    a.addComponent<BoxCollider>(Vec3(1.0f));
    a.addComponent<Rigidbody>().setIsKinematic(true);
    GameObject& b = object("B", Vec3(0.9f, 0.0f, 0.0f), &carrier);
    b.addComponent<BoxCollider>(Vec3(1.0f));
    b.addComponent<Rigidbody>().setConstraints(kFreezeAll);
    ContactJournal& seen = listen(a, "a");
    int step = 0;
    auto fly = [&] {
        ++step;
        carrier.transform().setPosition(Vec3(1.0f, 0.2f, 0.5f) * float(step));
        carrier.transform().setEulerAngles(Vec3(2.0f, 3.0f, 1.0f) * float(step));
        steps(1);
    };
    for (int i = 0; i < 40; ++i) {
        fly();
        ASSERT_FALSE(seen.last.contacts.empty()) << "step " << step;
        const Vec3 across = carrier.transform().right();
        for (const ContactPoint& cp : seen.last.contacts) {
            EXPECT_GT(std::abs(glm::dot(cp.normal, across)), 0.999f) << "step " << step;
            EXPECT_NEAR(cp.separation, -0.1f, 0.01f) << "step " << step;
            EXPECT_LT(glm::length(cp.point - carrier.transform().position()), 1.5f) << "step " << step;
        }
    }
    EXPECT_EQ(runLengths(take(), "a:"), (Lines{"a:CollisionEnter:B", "a:CollisionStay:B *39"}));

    b.transform().setLocalPosition(Vec3(1.03f, 0.0f, 0.0f)); // just clear
    fly();
    EXPECT_EQ(take(), (Lines{"a:CollisionExit:B"}));
    b.transform().setLocalPosition(Vec3(0.9f, 0.0f, 0.0f));
    fly();
    fly();
    EXPECT_EQ(take(), (Lines{"a:CollisionEnter:B", "a:CollisionStay:B"}));
    carrier.transform().setLocalScale(Vec3(2.0f));
    fly();
    EXPECT_EQ(take(), (Lines{"a:CollisionStay:B"}));
    ASSERT_FALSE(seen.last.contacts.empty());
    EXPECT_NEAR(seen.last.contacts.front().separation, -0.2f, 0.02f)
        << "scaled up, they overlap twice as far";
}

namespace {

// Hears triggers through an override the physics layer cannot name from outside.
class HiddenTriggerEar : public Behaviour {
  public:
    explicit HiddenTriggerEar(int& heard) : m_heard(&heard) {}

  protected:
    void onTriggerStay(Collider&) override { ++*m_heard; }

  private:
    int* m_heard;
};

// Has per-frame hooks but hears no contacts.
class Deaf : public Behaviour {
  protected:
    void fixedUpdate() override {}
};

} // namespace

// Two overlapping kinematic boxes and a static one: nothing pushes them apart, so their contacts
// matter only to a behaviour that hears them.
TEST_F(NotificationTest, StillPairsAreFollowedOnlyWhileABehaviourHearsThem) {
    staticBox("Wall", Vec3(0.0f), Vec3(1.0f));
    GameObject& k = object("K", Vec3(0.9f, 0.0f, 0.0f));
    k.addComponent<BoxCollider>(Vec3(1.0f));
    k.addComponent<Rigidbody>().setIsKinematic(true);
    k.addComponent<Deaf>();
    GameObject& zone = object("Zone", Vec3(0.9f, 0.0f, 0.0f));
    zone.addComponent<BoxCollider>(Vec3(3.0f)).setIsTrigger(true);
    int hidden = 0;
    zone.addComponent<HiddenTriggerEar>(hidden);
    steps(5);
    EXPECT_EQ(hidden, 4) << "an override the layer cannot name still hears (Enter, then four Stays)";
    EXPECT_EQ(world().touchingPairCount(), 1u) << "only the heard trigger pair is followed";

    listen(*scene.find("Wall"), "wall");
    steps(2);
    EXPECT_EQ(take(), (Lines{"wall:CollisionEnter:K", "wall:CollisionStay:K"}));
    k.transform().setPosition(Vec3(3.0f, 0.0f, 0.0f));
    steps(1);
    EXPECT_EQ(take(), (Lines{"wall:CollisionExit:K"}));
}

// A kinematic body still long enough to sleep is found where it is put, by the next query and
// the next step, whether its transform or one of its parts moved.
TEST_F(NotificationTest, RestedKinematicBodyMovedIsFoundAtItsNewPlace) {
    GameObject& k = object("K", Vec3(0.0f));
    k.addComponent<Rigidbody>().setIsKinematic(true);
    GameObject& part = object("Part", Vec3(0.0f, 0.0f, 1.0f), &k);
    part.addComponent<BoxCollider>(Vec3(1.0f));
    GameObject& gate = object("Gate", Vec3(10.0f, 0.0f, 1.0f));
    gate.addComponent<BoxCollider>(Vec3(2.0f)).setIsTrigger(true);
    listen(gate, "gate");
    steps(10);
    auto hitAt = [&](Vec3 origin) {
        return Physics::raycast(scene, origin, Vec3(0.0f, -1.0f, 0.0f), 10.0f, Physics::kDefaultRaycastLayers,
                                TriggerInteraction::Ignore);
    };
    ASSERT_TRUE(hitAt(Vec3(0.0f, 5.0f, 1.0f)));

    k.transform().setPosition(Vec3(10.0f, 0.0f, 0.0f));
    auto moved = hitAt(Vec3(10.0f, 5.0f, 1.0f));
    ASSERT_TRUE(moved) << "a query before the step sees the new place";
    EXPECT_EQ(moved->collider->gameObject().name(), "Part");
    EXPECT_FALSE(hitAt(Vec3(0.0f, 5.0f, 1.0f)));
    steps(1);
    EXPECT_EQ(take(), (Lines{"gate:TriggerEnter:Part"}));

    steps(10);
    take();
    part.transform().setLocalPosition(Vec3(0.0f, 0.0f, 5.0f));
    EXPECT_TRUE(hitAt(Vec3(10.0f, 5.0f, 5.0f))) << "a part moved under the resting body";
    steps(1);
    EXPECT_EQ(take(), (Lines{"gate:TriggerExit:Part"}));
}

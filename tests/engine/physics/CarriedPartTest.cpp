/*
 * Checks bodies that are frozen on every axis and parented under a moving carrier. They must
 * follow the carrier's transform, yet be met by rays, the ground and other bodies as themselves,
 * push nothing back onto the carrier, and fly free once they are unparented and unfrozen. Each
 * test builds a carrier and its parts with the two fixture helpers, runs steps of 0.02 s, and then
 * checks contact lines, ray hits and places that follow from the speeds.
 */
#include "PhysicsFixture.h"

using namespace engine;

namespace {

// Bodies frozen on every axis without gravity under a moving body, as the plane's breakable
// parts hang under the plane: they ride along with it and must act as bodies of their own.
class CarriedPartTest : public PhysicsTest {
  protected:
    // A carrier body without gravity, with a small ball of its own well away from its parts.
    Rigidbody& carrier(const Vec3& position) {
        GameObject& plane = object("Plane", position);
        // The ball sits 5 to the side and 2 up, out of the way of the tests' rays. Even when the
        // carrier sinks to y = -1 in the first test, the ball's underside is at -1 + 2 - 0.2 =
        // 0.8, so only the part can touch the ground.
        plane.addComponent<SphereCollider>(0.2f, Vec3(5.0f, 2.0f, 0.0f));
        auto& body = plane.addComponent<Rigidbody>();
        body.setUseGravity(false);
        // Without rotation a part's place is the carrier's position plus its local offset; the
        // turning test lifts this.
        body.setConstraints(kFreezeRotation);
        return body;
    }
    Rigidbody& part(const std::string& name, GameObject& parent, const Vec3& local, const Vec3& size) {
        GameObject& piece = object(name, Vec3(0.0f), &parent);
        piece.setTag("Parts");
        // This replaces the position given to object(), so callers name places relative to the
        // parent.
        piece.transform().setLocalPosition(local);
        piece.addComponent<BoxCollider>(size);
        auto& body = piece.addComponent<Rigidbody>();
        body.setUseGravity(false);
        // The body is frozen but not marked kinematic; this is the case the tests are about.
        body.setConstraints(kFreezeAll);
        return body;
    }
};

// Lets go of every part at its first contact, as the plane's damage code does.
class ReleaseOnContact : public Behaviour {
  public:
    // The bodies are not owned and must still exist when the first contact comes.
    explicit ReleaseOnContact(std::vector<Rigidbody*> parts) : m_parts(std::move(parts)) {}
    void onCollisionEnter(const Collision&) override {
        // Without this a later contact would push the parts a second time.
        if (released) return;
        released = true;
        for (Rigidbody* part : m_parts) {
            part->transform().setParent(nullptr);
            part->setConstraints(kConstraintsNone);
            part->setUseGravity(true);
            // The push follows each part's own forward axis, so parts facing opposite ways fly
            // apart. On a mass of 1, a force of 3000 over one 0.02 s step would give 60 m/s.
            part->addForce(part->transform().forward() * 3000.0f);
        }
    }
    bool released = false;

  private:
    std::vector<Rigidbody*> m_parts;
};

TEST_F(CarriedPartTest, PartMeetsTheGroundAsItsOwnBodyAndLeavesItsCarrierUnpushed) {
    staticBox("Ground", Vec3(0.0f, -0.5f, 0.0f), Vec3(20.0f, 1.0f, 20.0f));
    ContactJournal& groundEar = listen(*scene.find("Ground"), "ground");
    Rigidbody& plane = carrier(Vec3(0.0f, 3.0f, 0.0f));
    Rigidbody& wing = part("Wing", plane.gameObject(), Vec3(0.0f), Vec3(1.0f, 0.2f, 1.0f));
    ContactJournal& wingEar = listen(wing.gameObject(), "wing");
    steps(1);
    plane.setVelocity(Vec3(0.0f, -5.0f, 0.0f)); // set once: nothing but a contact could change it

    // At 5 m/s the wing sinks 0.1 a step. Its underside starts at 2.9 and is at about 0.9 after
    // these 20 steps; it reaches the ground's top at y = 0 near the 29th, within the next 20.
    steps(20);
    EXPECT_EQ(take(), Lines{}) << "still above the ground";
    steps(20);
    Lines lines = take();
    // Must hold before the first two lines are read by index.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "ground:CollisionEnter:Wing");
    EXPECT_EQ(lines[1], "wing:CollisionEnter:Ground");
    EXPECT_EQ(groundEar.entered.rigidbody.get(), &wing) << "the ground is hit by the part's own body";
    EXPECT_EQ(groundEar.entered.collider.get(), wing.getComponent<BoxCollider>());
    // The ground has a collider but no body, so the wing's record names none.
    EXPECT_EQ(wingEar.entered.rigidbody.get(), nullptr);
    ASSERT_FALSE(wingEar.entered.contacts.empty());
    EXPECT_GT(wingEar.entered.contacts[0].normal.y, 0.99f);
    // The velocity is the other side's minus the listener's own: 0 - (-5) = 5.
    EXPECT_NEAR(wingEar.entered.relativeVelocity.y, 5.0f, 0.01f) << "the ground rises at the fall speed";
    EXPECT_NEAR(plane.velocity().y, -5.0f, 1e-4f) << "a frozen part's contact pushes nothing on its carrier";
    EXPECT_NEAR(wing.transform().position().y, plane.transform().position().y, 1e-5f);
    EXPECT_NEAR(wing.velocity().y, -5.0f, 0.01f) << "the part's own body moves with the carrier";
}

TEST_F(CarriedPartTest, DynamicBodyRestsOnAPartWithoutMovingTheCarrier) {
    Rigidbody& plane = carrier(Vec3(0.0f, 0.0f, 0.0f));
    part("Wing", plane.gameObject(), Vec3(3.0f, 0.0f, 0.0f), Vec3(2.0f, 0.2f, 2.0f));
    GameObject& crate = object("Crate", Vec3(3.0f, 1.0f, 0.0f));
    crate.addComponent<BoxCollider>(Vec3(0.5f));
    crate.addComponent<Rigidbody>();
    steps(100);
    // The part's top is at 0.1 and the crate's half height is 0.25, so it rests with its centre at
    // 0.35. The carrier has no gravity, so any movement of it would have come from this contact.
    EXPECT_NEAR(crate.transform().position().y, 0.35f, 0.03f)
        << "held up by the part, as by any kinematic body";
    EXPECT_NEAR(plane.transform().position().y, 0.0f, 1e-5f);
    EXPECT_NEAR(plane.velocity().y, 0.0f, 1e-5f);
}

TEST_F(CarriedPartTest, RayFindsThePartOnItsOwnBodyWhereverTheCarrierFlies) {
    Rigidbody& plane = carrier(Vec3(0.0f));
    // The part hangs one level further down, so it has to follow a carrier that is not its direct
    // parent.
    GameObject& model = object("Model", Vec3(0.0f), &plane.gameObject());
    Rigidbody& wing = part("Wing", model, Vec3(0.0f, 0.0f, 2.0f), Vec3(1.0f));
    auto down = [&](float z) {
        return Physics::raycast(scene, Vec3(0.0f, 5.0f, z), Vec3(0.0f, -1.0f, 0.0f));
    };
    steps(1);
    plane.setVelocity(Vec3(0.0f, 0.0f, 10.0f));
    steps(10); // 2 m on
    auto hit = down(4.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody.get(), &wing);
    EXPECT_EQ(hit->collider.get(), wing.getComponent<BoxCollider>());
    // The ray starts at y = 5 and the box's top is at 0.5.
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_FALSE(down(2.0f)) << "no part is left where it was";

    // The carrier flies on meanwhile: 5 steps of 0.2 take it from z = 2 to 3, where the wing would
    // be at 5, and 5 more take it to 4, which puts the wing at 6 when it is back on.
    model.setActive(false); // a model switched off takes its parts along
    steps(5);
    EXPECT_FALSE(down(5.0f));
    model.setActive(true);
    steps(5);
    hit = down(6.0f);
    ASSERT_TRUE(hit) << "back on, at the carrier's new place";
    EXPECT_EQ(hit->rigidbody.get(), &wing);
    wing.transform().setLocalPosition(Vec3(2.0f, 0.0f, 2.0f)); // moved under the carrier
    steps(1);
    // Read from the transform because the carrier moved on in the last step. The wing now spans x
    // = 1.5 to 2.5, so a ray at x = 0 misses it and one at x = 2 hits.
    const float z = plane.transform().position().z + 2.0f;
    EXPECT_FALSE(down(z));
    hit = Physics::raycast(scene, Vec3(2.0f, 5.0f, z), Vec3(0.0f, -1.0f, 0.0f));
    ASSERT_TRUE(hit) << "found where it was moved to";
    EXPECT_EQ(hit->rigidbody.get(), &wing);
}

TEST_F(CarriedPartTest, PartsLetGoInsideACallbackFlyOffFromWhereTheyWere) {
    staticBox("Ground", Vec3(0.0f, -0.5f, 0.0f), Vec3(50.0f, 1.0f, 50.0f));
    Rigidbody& plane = carrier(Vec3(0.0f, 5.0f, 0.0f));
    plane.gameObject().addComponent<SteadyVelocity>(Vec3(0.0f, -5.0f, 0.0f));
    Rigidbody& wing = part("Wing", plane.gameObject(), Vec3(0.0f, 0.0f, 1.0f), Vec3(0.5f));
    Rigidbody& tail = part("Tail", plane.gameObject(), Vec3(0.0f, 0.0f, -1.0f), Vec3(0.5f));
    // Turned half around, the tail's forward axis points along -z, so the same push sends it
    // backward.
    tail.transform().setLocalEulerAngles(Vec3(0.0f, 180.0f, 0.0f));
    // Only the wing carries the behaviour, but its list holds both bodies, so the tail is let go
    // from inside another body's callback.
    auto& release = wing.gameObject().addComponent<ReleaseOnContact>(std::vector<Rigidbody*>{&wing, &tail});
    // The undersides start at 4.75 and sink 0.1 a step, so contact is due near the 48th step. The
    // limit ends the loop if it never comes.
    while (!release.released && Time::frameCount() < 80)
        steps(1);
    ASSERT_TRUE(release.released);
    // Taken before the next step, while the tail is still where it was let go.
    const float tailY = tail.transform().position().y;
    steps(1);
    EXPECT_EQ(wing.transform().parent(), nullptr);
    EXPECT_GT(wing.velocity().z, 50.0f) << "the wing flies forward";
    EXPECT_LT(tail.velocity().z, -50.0f) << "the tail, turned around, flies backward";
    EXPECT_NEAR(tail.transform().position().y, tailY, 0.3f) << "it starts from where it was let go";
    steps(10);
    EXPECT_GT(wing.transform().position().z, 10.0f);
}

// A part turns and moves as a kinematic body at its place would, to the bit, and a part let go
// of keeps turning with the turn it had.
TEST_F(CarriedPartTest, PartOfATurningCarrierTurnsWithItUntilLetGo) {
    Rigidbody& plane = carrier(Vec3(0.0f, 5.0f, 0.0f));
    plane.setConstraints(kConstraintsNone);
    Rigidbody& wing = part("Wing", plane.gameObject(), Vec3(2.0f, 0.0f, 0.0f), Vec3(0.5f));
    // The twin has the same parent and the same local place as the wing, so exact equality can be
    // asked for in the loop below.
    GameObject& twin = object("Twin", Vec3(0.0f), &plane.gameObject());
    twin.transform().setLocalPosition(Vec3(2.0f, 0.0f, 0.0f));
    auto& kinematic = twin.addComponent<Rigidbody>();
    kinematic.setIsKinematic(true);
    steps(1);
    plane.setAngularVelocity(Vec3(0.0f, 2.0f, 0.0f));
    for (int i = 0; i < 6; ++i) {
        steps(1);
        EXPECT_EQ(wing.angularVelocity(), kinematic.angularVelocity()) << "step " << i;
        EXPECT_EQ(wing.velocity(), kinematic.velocity()) << "step " << i;
    }
    EXPECT_NEAR(wing.angularVelocity().y, 2.0f, 0.01f);
    EXPECT_NEAR(glm::length(wing.velocity()), 4.0f, 0.05f) << "two metres out at two radians a second";

    // The loop above read the velocities after each step. Here two steps pass unread, so the turn
    // kept on release must not depend on someone having asked for it.
    steps(2); // not read in between
    wing.transform().setParent(nullptr);
    wing.setConstraints(kConstraintsNone);
    // The wing still has gravity switched off, so its speed should stay at 4 while it is free.
    steps(3);
    EXPECT_NEAR(wing.angularVelocity().y, 2.0f, 0.05f) << "let go, it keeps the turn it had";
    EXPECT_NEAR(glm::length(wing.velocity()), 4.0f, 0.05f);
}

TEST_F(CarriedPartTest, PartsKeptApartFromTheCarriersOwnColliderReportNothing) {
    Rigidbody& plane = carrier(Vec3(0.0f));
    plane.setConstraints(kFreezeAll); // held, so the nose cannot push it out of reach
    // The box spans x = -1 to 1, the wing 0 to 1 and the nose -1 to 0. Both parts lie inside it,
    // so only the ignored pair makes a difference between them.
    auto& own = plane.gameObject().addComponent<BoxCollider>(Vec3(2.0f));
    Rigidbody& wing = part("Wing", plane.gameObject(), Vec3(0.5f, 0.0f, 0.0f), Vec3(1.0f));
    Rigidbody& nose = part("Nose", plane.gameObject(), Vec3(-0.5f, 0.0f, 0.0f), Vec3(1.0f));
    Physics::ignoreCollision(own, *wing.getComponent<BoxCollider>());
    // Only the carrier is listened to, so contacts between the two parts do not appear in the
    // lines.
    listen(plane.gameObject(), "plane");
    steps(3);
    EXPECT_EQ(take(),
              (Lines{"plane:CollisionEnter:Nose", "plane:CollisionStay:Nose", "plane:CollisionStay:Nose"}))
        << "the nose may touch the carrier's box, the wing may not";
    EXPECT_NEAR(nose.transform().localPosition().x, -0.5f, 1e-6f);
}

TEST_F(CarriedPartTest, PartsOutliveASiblingAndTheirCarriersBody) {
    Rigidbody& plane = carrier(Vec3(0.0f));
    Rigidbody& wing = part("Wing", plane.gameObject(), Vec3(0.0f, 0.0f, 2.0f), Vec3(1.0f));
    Rigidbody& nose = part("Nose", plane.gameObject(), Vec3(0.0f, 0.0f, -2.0f), Vec3(1.0f));
    auto down = [&](float z) {
        return Physics::raycast(scene, Vec3(0.0f, 5.0f, z), Vec3(0.0f, -1.0f, 0.0f));
    };
    steps(2);
    destroy(nose.gameObject());
    steps(1);
    EXPECT_FALSE(down(-2.0f));
    ASSERT_TRUE(down(2.0f));
    EXPECT_EQ(down(2.0f)->rigidbody.get(), &wing);

    // Fetched first, because the body it is reached through is destroyed on the next line while
    // the object lives on.
    GameObject& planeObject = plane.gameObject();
    destroy(plane);
    steps(1);
    planeObject.transform().setPosition(Vec3(0.0f, 0.0f, 3.0f)); // the wing still follows
    steps(1);
    EXPECT_FALSE(down(2.0f));
    // The carrier's object is at z = 3 and the wing 2 ahead of it.
    auto hit = down(5.0f);
    ASSERT_TRUE(hit) << "on its own body now";
    EXPECT_EQ(hit->rigidbody.get(), &wing);
    // Of the three bodies made, those of the nose and the carrier are gone; the carrier's ball is
    // still there as a collider without a body.
    EXPECT_EQ(world().bodyCount(), 1u);
}

} // namespace

/*
 * Runs rigid bodies through fixed steps of a fixture scene and compares their poses and velocities
 * with values worked out by hand. A test builds objects and bodies, changes them between calls to
 * steps(), and reads the result from the transform or from the body. One step is 0.02 s, so
 * steps(50) is one second, and most expected numbers here rest on that. Small behaviours on the
 * objects act from inside the step, while the parameterised suites send one scenario through a
 * table of cases. Changes made between steps take effect in the next one, so their order relative
 * to steps() matters.
 */
#include "PhysicsFixture.h"

using namespace engine;

namespace {

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, VelocitySetEveryStepMovesExactlyVelocityTimesStep) {
    const Vec3 v(3.0f, -2.0f, 5.5f);
    Rigidbody& body = floatingBody("Plane", Vec3(1.0f, 2.0f, 3.0f));
    body.setAngularDrag(0.0f);
    body.gameObject().addComponent<SteadyVelocity>(v);
    Vec3 expected(1.0f, 2.0f, 3.0f);
    for (int i = 0; i < 100; ++i) {
        steps(1);
        // The expected position is summed step by step, not computed as v * 0.02 * i, so it rounds
        // once per step like a running position. That is what lets the comparison below be exact;
        // after the first step it is about (1.06, 1.96, 3.11).
        expected += v * 0.02f;
        // Stops at the first step that differs, since each later step would carry the same error
        // along.
        ASSERT_EQ(body.transform().position(), expected) << "step " << i;
    }
}

struct GravityCase {
    bool useGravity;
    // Speed after one second from rest: 50 steps x 0.02 s x -9.81 = -9.81 with gravity, 0 without
    // it.
    float expectedVelocityY;
};

class GravityTest : public PhysicsTest, public ::testing::WithParamInterface<GravityCase> {};

TEST_P(GravityTest, GravityPullsOnlyWhenSwitchedOn) {
    GameObject& o = object("Body", Vec3(0.0f, 10.0f, 0.0f));
    o.addComponent<SphereCollider>(0.5f);
    auto& body = o.addComponent<Rigidbody>();
    body.setUseGravity(GetParam().useGravity);
    steps(50);
    // Each step adds 9.81 x 0.02 = 0.1962, and fifty of them reach 9.81. This also needs a new
    // body to have no drag, which would leave the speed short.
    EXPECT_NEAR(body.velocity().y, GetParam().expectedVelocityY, 1e-3f);
    // Without gravity the body must not drift at all, so its position is compared exactly.
    if (!GetParam().useGravity) {
        EXPECT_EQ(o.transform().position(), Vec3(0.0f, 10.0f, 0.0f));
    }
}

INSTANTIATE_TEST_SUITE_P(Switch, GravityTest,
                         ::testing::Values(GravityCase{true, -9.81f}, GravityCase{false, 0.0f}));

TEST_F(RigidbodyTest, GravitySwitchedOffMidFlightStopsPulling) {
    Rigidbody& body = floatingBody("Plane", Vec3(0.0f, 10.0f, 0.0f));
    // Gravity is switched on explicitly because the helper's bodies float without it.
    body.setUseGravity(true);
    steps(10);
    // After ten steps this is about -1.96. Switching gravity off must neither clear that speed nor
    // let it grow, so it is the expected value ten steps later.
    float vy = body.velocity().y;
    body.setUseGravity(false);
    steps(10);
    EXPECT_FLOAT_EQ(body.velocity().y, vy);
}

// Pushes each fixed step (continuous modes) or once (instant modes).
class Pusher : public Behaviour {
  public:
    Pusher(Vec3 amount, ForceMode mode) : m_amount(amount), m_mode(mode) {}
    void fixedUpdate() override {
        // Force and Acceleration act over time and have to be repeated in each step to last a
        // second. Impulse and VelocityChange deliver their whole effect at once, so repeating them
        // would multiply the result by fifty.
        bool continuous = m_mode == ForceMode::Force || m_mode == ForceMode::Acceleration;
        // The object needs a Rigidbody beside this behaviour, as the pointer is used without a
        // check.
        if (continuous || !m_done) getComponent<Rigidbody>()->addForce(m_amount, m_mode);
        m_done = true;
    }

  private:
    Vec3 m_amount;
    ForceMode m_mode;
    // Set after the first step in all modes, but it holds back the push in the instant modes
    // alone.
    bool m_done = false;
};

struct ForceCase {
    const char* name;
    ForceMode mode;
    float expectedSpeed; // after one second, mass 2, amount 4
};

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, OneSecondOfForceMatchesTheSameImpulse) {
    Rigidbody& body = floatingBody("Body", Vec3(0.0f));
    body.setMass(2.0f);
    body.gameObject().addComponent<Pusher>(Vec3(4.0f, 0.0f, 0.0f), GetParam().mode);
    steps(50);
    // Force and Impulse are divided by the mass: 4 / 2 = 2 per second for one second, or 2 at
    // once. Acceleration and VelocityChange ignore the mass and give 4. A mass other than 1 is
    // needed to tell the two pairs apart.
    EXPECT_NEAR(body.velocity().x, GetParam().expectedSpeed, 1e-4f);
    EXPECT_NEAR(body.velocity().y, 0.0f, 1e-6f);
}

// The last argument turns the case name into the test's suffix. GoogleTest needs these names to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 2.0f},
                                           ForceCase{"Impulse", ForceMode::Impulse, 2.0f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 4.0f},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 4.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ExplosionCase {
    const char* name;
    Vec3 bodyAt;
    // Distance at which the push has faded to nothing; 0 means no limit and no falloff.
    float radius;
    // How far the centre is lowered when the direction of the push is worked out; the strength
    // does not use it.
    float upwards;
    Vec3 expectedVelocity; // explosion of 10 at the origin as an impulse on a body of mass 1
};

class ExplosionTest : public PhysicsTest, public ::testing::WithParamInterface<ExplosionCase> {};

TEST_P(ExplosionTest, PushesAwayWithLinearFalloffInsideTheRadius) {
    const ExplosionCase& c = GetParam();
    Rigidbody& body = floatingBody("Piece", c.bodyAt);
    steps(1);
    body.addExplosionForce(10.0f, Vec3(0.0f), c.radius, c.upwards, ForceMode::Impulse);
    // The velocity is read after this step because the explosion only queues its push.
    steps(1); // pushes act inside the next step
    Vec3 v = body.velocity();
    EXPECT_NEAR(v.x, c.expectedVelocity.x, 1e-4f);
    EXPECT_NEAR(v.y, c.expectedVelocity.y, 1e-4f);
    EXPECT_NEAR(v.z, c.expectedVelocity.z, 1e-4f);
}

// Strength is 10 x (1 - distance / radius). At distance 3 of 5 that is 10 x 0.4 = 4, at distance 1
// it is 8 along -z, and at 6 the body lies outside and gets nothing. Radius 0 gives the full 10
// even at distance 30. With the centre lowered by 3 the direction is (3, 3, 0), so the strength of
// 4 splits into 4 x 0.7071 = 2.828 on each axis.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExplosionTest,
    ::testing::Values(
        ExplosionCase{"InsideRadius", Vec3(3, 0, 0), 5.0f, 0.0f, Vec3(4, 0, 0)},
        ExplosionCase{"OtherSide", Vec3(0, 0, -1), 5.0f, 0.0f, Vec3(0, 0, -8)},
        ExplosionCase{"BeyondRadius", Vec3(6, 0, 0), 5.0f, 0.0f, Vec3(0, 0, 0)},
        ExplosionCase{"NoFalloffWithoutRadius", Vec3(30, 0, 0), 0.0f, 0.0f, Vec3(10, 0, 0)},
        // The centre moves 3 down: the push tilts 45 degrees up, strength still from distance 3.
        ExplosionCase{"UpwardsModifier", Vec3(3, 0, 0), 5.0f, 3.0f, Vec3(2.8284271f, 2.8284271f, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, DragSlowsByOneOverOnePlusDtDragPerStep) {
    Rigidbody& body = floatingBody("Body", Vec3(0.0f));
    body.setDrag(1.0f);
    steps(1);
    body.setVelocity(Vec3(10.0f, 0.0f, 0.0f));
    steps(10);
    // Each step divides the speed by 1 + 0.02 x 1 = 1.02, so ten steps leave about 8.2035.
    // Multiplying by 1 - 0.02 instead would leave about 8.1707, far outside the tolerance, so this
    // pins down the formula and not just the slowing.
    EXPECT_NEAR(body.velocity().x, 10.0f / std::pow(1.02f, 10.0f), 1e-4f);
}

TEST_F(RigidbodyTest, FrozenAxesDoNotMove) {
    GameObject& o = object("Body", Vec3(0.0f, 5.0f, 0.0f));
    o.addComponent<SphereCollider>(0.5f);
    auto& body = o.addComponent<Rigidbody>();
    // Gravity is on by default and pulls along y, and the torque below turns about y. The
    // constraints have to hold against both, while x stays free.
    body.setConstraints(kFreezePositionY | kFreezeRotation);
    steps(1);
    body.setVelocity(Vec3(1.0f, 0.0f, 0.0f));
    body.addTorque(Vec3(0.0f, 5.0f, 0.0f), ForceMode::Impulse);
    steps(50);
    EXPECT_FLOAT_EQ(o.transform().position().y, 5.0f);
    // One second at speed 1 moves the free axis by 1, so freezing y must not slow x.
    EXPECT_NEAR(o.transform().position().x, 1.0f, 1e-4f);
    EXPECT_EQ(o.transform().rotation(), Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// The exploding pieces and the plane's parts start out held and are let go later.
TEST_F(RigidbodyTest, HeldBodyLetGoFallsAndTakesForces) {
    GameObject& o = object("Piece", Vec3(0.0f, 10.0f, 0.0f));
    o.addComponent<SphereCollider>(0.5f);
    auto& body = o.addComponent<Rigidbody>();
    // A kinematic body ignores gravity, so the object hangs where it was placed.
    body.setIsKinematic(true);
    steps(10);
    EXPECT_EQ(o.transform().position(), Vec3(0.0f, 10.0f, 0.0f));
    body.setIsKinematic(false);
    // Added right after the release with no step between, so the body must already count as
    // dynamic when the push arrives.
    body.addForce(Vec3(0.0f, 0.0f, 50.0f), ForceMode::Impulse);
    steps(50);
    // The fall starts from rest at the release. Had the ten held steps built up speed as well,
    // this would read about -11.77.
    EXPECT_NEAR(body.velocity().y, -9.81f, 1e-3f);
    EXPECT_NEAR(body.velocity().z, 50.0f, 1e-3f);
    body.setConstraints(kFreezeAll);
    // The body is moving at 50 along z here, and five unfrozen steps would carry it 5 m. Freezing
    // has to stop it at once for the exact comparison to hold.
    Vec3 held = o.transform().position();
    steps(5);
    EXPECT_EQ(o.transform().position(), held);
    body.setConstraints(kConstraintsNone);
    steps(5);
    // Checks just that the body falls again; whether it kept speed from before the freeze is left
    // open.
    EXPECT_LT(o.transform().position().y, held.y);
}

TEST_F(RigidbodyTest, TeleportedBodyKeepsItsVelocity) {
    Rigidbody& body = floatingBody("Body", Vec3(0.0f));
    steps(1);
    body.setVelocity(Vec3(0.0f, 0.0f, 5.0f));
    body.transform().setPosition(Vec3(100.0f, 0.0f, 0.0f));
    steps(1);
    EXPECT_NEAR(body.transform().position().x, 100.0f, 1e-5f);
    // The kept speed of 5 moves the body 5 x 0.02 = 0.1 in the step after the teleport, starting
    // from the written position.
    EXPECT_NEAR(body.transform().position().z, 0.1f, 1e-5f);
}

TEST_F(RigidbodyTest, KinematicMovePositionArrivesAfterTheStepWithTheVelocityItTakes) {
    GameObject& o = object("Lift", Vec3(0.0f));
    o.addComponent<BoxCollider>(Vec3(1.0f));
    auto& body = o.addComponent<Rigidbody>();
    body.setIsKinematic(true);
    steps(1);
    // Sets a target for the coming step instead of writing the pose.
    body.movePosition(Vec3(0.0f, 0.1f, 0.0f));
    body.moveRotation(fromEuler(0.0f, 90.0f, 0.0f));
    EXPECT_EQ(o.transform().position(), Vec3(0.0f)) << "the transform follows after the step";
    steps(1);
    EXPECT_NEAR(o.transform().position().y, 0.1f, 1e-6f);
    EXPECT_NEAR(o.transform().eulerAngles().y, 90.0f, 1e-3f);
    // A move of 0.1 in 0.02 s is a speed of 5, although no velocity was set.
    EXPECT_NEAR(body.velocity().y, 5.0f, 1e-3f);
    // A direct write to the transform counts as a move over the next step too. The jump of 49.9
    // therefore reads as a speed of 2495.
    o.transform().setPosition(Vec3(0.0f, 50.0f, 0.0f));
    steps(1);
    EXPECT_NEAR(body.velocity().y, (50.0f - 0.1f) / 0.02f, 1e-2f) << "the transform's move over the step";
    EXPECT_NEAR(o.transform().position().y, 50.0f, 1e-6f);
    // A step without a new move has to bring the velocity back to zero, or contacts would go on
    // seeing a moving body.
    steps(1);
    EXPECT_EQ(body.velocity(), Vec3(0.0f)) << "standing still again";
}

TEST_F(RigidbodyTest, KinematicBodyMovedByItsTransformPushesDynamicBodies) {
    GameObject& pusher = object("Pusher", Vec3(-2.0f, 0.0f, 0.0f));
    pusher.addComponent<BoxCollider>(Vec3(1.0f));
    pusher.addComponent<Rigidbody>().setIsKinematic(true);
    Rigidbody& box = floatingBody("Box", Vec3(0.0f));
    for (int i = 0; i < 30; ++i) {
        // Moves at 0.1 / 0.02 = 5 m/s. Thirty moves take the centre from -2 to 1, so the front
        // face of the 1 m box ends at 1.5 and has swept through the place where the other body
        // began.
        pusher.transform().translate(Vec3(0.1f, 0.0f, 0.0f));
        steps(1);
    }
    EXPECT_GT(box.transform().position().x, 0.5f);
    EXPECT_NEAR(pusher.transform().position().x, 1.0f, 1e-4f) << "nothing pushes a kinematic body back";
}

// Colliders on children move with the nearest body above them, at their offset and scale.
TEST_F(RigidbodyTest, ChildCollidersAreShapesOfTheBodyAtTheirOffsetAndScale) {
    // The top of the ground is at -0.5 + 0.5 = 0, so resting heights can be read off directly.
    staticBox("Ground", Vec3(0.0f, -0.5f, 0.0f), Vec3(20.0f, 1.0f, 20.0f));
    GameObject& crate = object("Crate", Vec3(0.0f, 4.0f, 0.0f));
    auto& body = crate.addComponent<Rigidbody>();
    // Keeps the crate upright, so its resting height depends on the offset and scale alone.
    body.setConstraints(kFreezeRotation);
    // The position is given in world space even with a parent, which puts the foot 1 m below the
    // crate.
    GameObject& foot = object("Foot", Vec3(0.0f, 3.0f, 0.0f), &crate);
    foot.transform().setLocalScale(Vec3(2.0f));
    foot.addComponent<BoxCollider>(Vec3(1.0f)); // 2 m tall once scaled, hanging 1 m below the crate
    steps(150);
    // The scaled box reaches 1 m below its centre, so the foot rests at 1 and the crate at 2.
    // Ignoring the scale would give 1.5, ignoring the offset 1.
    EXPECT_NEAR(crate.transform().position().y, 2.0f, 0.03f);
    EXPECT_NEAR(foot.transform().position().y, 1.0f, 0.03f);
}

TEST_F(RigidbodyTest, ColliderAddedToAFlyingBodyJoinsItsShape) {
    staticBox("Ground", Vec3(0.0f, -0.5f, 0.0f), Vec3(20.0f, 1.0f, 20.0f));
    GameObject& o = object("Body", Vec3(0.0f, 2.0f, 0.0f));
    auto& body = o.addComponent<Rigidbody>();
    body.setConstraints(kFreezeRotation);
    // The body has no shape yet and falls for five steps, so the collider joins while it is
    // moving.
    steps(5);
    o.addComponent<SphereCollider>(0.5f);
    steps(100);
    // The sphere rests at its radius above the ground. If the late collider did not join the body,
    // it would drop through and be some 20 m below by now.
    EXPECT_NEAR(o.transform().position().y, 0.5f, 0.03f);
}

TEST_F(RigidbodyTest, BodyRestsOnAHeightField) {
    GameObject& terrain = object("Terrain", Vec3(-5.0f, 0.0f, -5.0f));
    // Nine height samples of 2 in a 3 x 3 grid span 10 x 10. The terrain starts at its object's
    // position, so from (-5, -5) it reaches to 5 on both axes and lies under the ball at x = 1, z
    // = 2.
    terrain.addComponent<TerrainCollider>(3, 3, std::vector<float>(9, 2.0f), Vec2(10.0f, 10.0f));
    GameObject& ball = object("Ball", Vec3(1.0f, 5.0f, 2.0f));
    ball.addComponent<SphereCollider>(0.5f);
    ball.addComponent<Rigidbody>().setConstraints(kFreezeRotation);
    steps(150);
    // Surface height 2 plus the radius 0.5.
    EXPECT_NEAR(ball.transform().position().y, 2.5f, 0.03f);
}

// Pushes every body in it back along the body's forward axis each step, as a windmill's wind does.
class WindZone : public Behaviour {
  public:
    explicit WindZone(float power) : m_power(power) {}
    void onTriggerStay(Collider& other) override {
        // Colliders without a body above them, such as static ground, are passed over.
        if (Rigidbody* rb = other.attachedRigidbody())
            rb->addForce(-rb->transform().forward() * m_power, ForceMode::Impulse);
    }

  private:
    float m_power;
};

TEST_F(RigidbodyTest, PushFromATriggerSurvivesTheOwnersVelocityWriteInTheNextStep) {
    // Builds one lane: a zone from z = 3 to z = 7 and a plane flying into it from z = 0 at speed
    // 10. The x coordinate keeps the lanes apart and makes the object names differ.
    auto flyThrough = [this](float power, float x) {
        GameObject& zone = object("Zone" + std::to_string(x), Vec3(x, 0.0f, 5.0f));
        zone.addComponent<BoxCollider>(Vec3(2.0f, 2.0f, 4.0f)).setIsTrigger(true);
        zone.addComponent<WindZone>(power);
        Rigidbody& plane = floatingBody("Plane" + std::to_string(x), Vec3(x, 0.0f, 0.0f));
        plane.gameObject().addComponent<SteadyVelocity>(Vec3(0.0f, 0.0f, 10.0f));
        return &plane;
    };
    // The calm lane has the same trigger with a power of 0, so the push itself is the one
    // difference between the two flights.
    Rigidbody* calm = flyThrough(0.0f, 0.0f);
    Rigidbody* windy = flyThrough(5.0f, 10.0f);
    // Two seconds take the calm plane about 20 m, well past the zone. The windy one gains roughly
    // 0.1 instead of 0.2 per step inside, so it falls behind by several metres. If the velocity
    // write wiped out the push, both would end level.
    steps(100);
    float calmZ = calm->transform().position().z;
    float windyZ = windy->transform().position().z;
    // Each step inside, the push moves the plane back by 5 x 0.02 before its own velocity returns.
    EXPECT_LT(windyZ, calmZ - 1.0f);
}

struct LoseShapeCase {
    const char* name;
    std::function<void(BoxCollider&)> lose;
};
struct ReconfigureCase {
    const char* name;
    std::function<void(Rigidbody&)> reconfigure;
};

// Combines each way of losing the shape with each change to the body, twelve tests in all.
class LostShapeTest : public PhysicsTest,
                      public ::testing::WithParamInterface<std::tuple<LoseShapeCase, ReconfigureCase>> {};

// The plane's box collider goes off at the runway in the same step as a crash reconfigures its
// body: nothing may touch the shape that went away.
TEST_P(LostShapeTest, ReconfiguringABodyWhoseOnlyShapeWentAwayReadsNothingFreed) {
    auto [lose, reconfigure] = GetParam();
    for (Vec3 offset : {Vec3(0.0f), Vec3(0.0f, 0.5f, 0.0f)}) { // a lone shape at the origin, and in a compound
        GameObject& o = object("Body", Vec3(0.0f, 5.0f, 0.0f));
        // The box sits on a child, so deactivating its object switches off the part and leaves the
        // body's own object active.
        GameObject& part = object("Part", Vec3(0.0f, 5.0f, 0.0f) + offset, &o);
        BoxCollider& box = part.addComponent<BoxCollider>(Vec3(1.0f));
        Rigidbody& body = o.addComponent<Rigidbody>();
        steps(1);
        // No step runs between losing the shape and changing the body. The change thus meets a
        // body whose shape list has just become out of date.
        lose.lose(box);
        reconfigure.reconfigure(body);
        steps(3);
        // The height itself differs by case, as a kinematic body stays put while others may fall,
        // so it is checked for being a finite number.
        EXPECT_TRUE(std::isfinite(o.transform().position().y));
        // Destroying the body and stepping once more also covers the teardown, and clears the way
        // for the second offset.
        destroy(o);
        steps(1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Orders, LostShapeTest,
    ::testing::Combine(
        ::testing::Values(LoseShapeCase{"Disabled", [](BoxCollider& c) { c.setEnabled(false); }},
                          LoseShapeCase{"Deactivated", [](BoxCollider& c) { c.gameObject().setActive(false); }},
                          LoseShapeCase{"Destroyed", [](BoxCollider& c) { destroy(c); }}),
        ::testing::Values(ReconfigureCase{"Mass", [](Rigidbody& b) { b.setMass(3.0f); }},
                          ReconfigureCase{"Kinematic", [](Rigidbody& b) { b.setIsKinematic(true); }},
                          ReconfigureCase{"Constraints", [](Rigidbody& b) { b.setConstraints(kFreezeRotation); }},
                          ReconfigureCase{"Gravity", [](Rigidbody& b) { b.setUseGravity(false); }})),
    [](const auto& info) {
        // Joins both names, giving for example DisabledMass.
        return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
    });

// An exploding object puts its pieces back by their transforms, then blows them apart again.
TEST_F(RigidbodyTest, BodyReadAfterATransformWriteAnswersTheWrittenPose) {
    Rigidbody& piece = floatingBody("Piece", Vec3(0.0f));
    steps(1);
    piece.setVelocity(Vec3(0.0f, 0.0f, 20.0f));
    steps(10); // now about 4 away from the centre
    // Clears the speed so that what is measured at the end comes from the explosion alone.
    piece.setVelocity(Vec3(0.0f));
    piece.transform().setPosition(Vec3(1.0f, 0.0f, 0.0f));
    piece.transform().setRotation(fromEuler(0.0f, 90.0f, 0.0f));
    // Read before any step, so the body has to answer with the transform's new pose and not the
    // one from its last step.
    EXPECT_EQ(piece.position(), Vec3(1.0f, 0.0f, 0.0f));
    // The dot product of two unit quaternions is 1 when they describe the same rotation, which
    // allows for rounding.
    EXPECT_NEAR(glm::dot(piece.rotation(), fromEuler(0.0f, 90.0f, 0.0f)), 1.0f, 1e-5f);
    piece.addExplosionForce(10.0f, Vec3(0.0f), 2.0f, 0.0f, ForceMode::Impulse);
    steps(1);
    // At distance 1 of 2 the push is 10 x (1 - 1/2) = 5. From the old pose, about 4 away, the body
    // would be outside the radius and get nothing.
    EXPECT_NEAR(piece.velocity().x, 5.0f, 1e-4f) << "half way to the radius: half the force";
}

TEST_F(RigidbodyTest, BodyFollowingItsTransformCarriesTheVelocityOfItsMove) {
    GameObject& lift = object("Lift", Vec3(0.0f));
    lift.addComponent<BoxCollider>(Vec3(4.0f, 0.2f, 4.0f));
    auto& body = lift.addComponent<Rigidbody>();
    body.setIsKinematic(true);
    steps(1);
    for (int i = 0; i < 5; ++i) {
        lift.transform().translate(Vec3(0.0f, 0.0f, 0.04f));
        steps(1);
        // 0.04 in 0.02 s is a speed of 2, and it has to hold from the first moving step on.
        EXPECT_NEAR(body.velocity().z, 2.0f, 1e-3f) << "step " << i;
    }
}

// Moving, then still, then moving another way: each step's velocity is that of the step's move.
TEST_F(RigidbodyTest, BodyFollowingItsTransformTakesEachMovesVelocityAndNoneWhileStill) {
    GameObject& lift = object("Lift", Vec3(0.0f));
    lift.addComponent<BoxCollider>(Vec3(4.0f, 0.2f, 4.0f));
    auto& body = lift.addComponent<Rigidbody>();
    body.setIsKinematic(true);
    steps(1);
    struct Phase {
        Vec3 move;         // each step
        float turnDegrees; // about y, each step
        Vec3 velocity;
        float spin; // about y, radians a second
    };
    // Speeds are the move divided by 0.02 s: 0.04 gives 2 and -0.02 gives -1. One degree per step
    // is 50 degrees, or 0.8726646 radians, a second. The still phases follow moving ones so that a
    // leftover velocity would show.
    for (const Phase& p : {Phase{Vec3(0.0f, 0.0f, 0.04f), 0.0f, Vec3(0.0f, 0.0f, 2.0f), 0.0f},
                           Phase{Vec3(0.0f), 0.0f, Vec3(0.0f), 0.0f},
                           Phase{Vec3(-0.02f, 0.0f, 0.0f), 1.0f, Vec3(-1.0f, 0.0f, 0.0f), 0.8726646f},
                           Phase{Vec3(0.0f), 0.0f, Vec3(0.0f), 0.0f}}) {
        for (int i = 0; i < 4; ++i) {
            lift.transform().setPosition(lift.transform().position() + p.move);
            lift.transform().rotate(Vec3(0.0f, p.turnDegrees, 0.0f), Space::World);
            // A query brings the move into the world before the step: the body reads as moving.
            Physics::raycast(scene, Vec3(0.0f, 5.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f));
            for (const char* when : {"before the step", "after the step"}) {
                EXPECT_NEAR(glm::length(body.velocity() - p.velocity), 0.0f, 1e-3f)
                    << "step " << i << " " << when;
                EXPECT_NEAR(glm::length(body.angularVelocity() - Vec3(0.0f, p.spin, 0.0f)), 0.0f, 1e-3f)
                    << "step " << i << " " << when;
                // The first letter tells the two passes apart: the step runs at the end of the
                // first pass, and the second repeats the same checks after it.
                if (*when == 'b') steps(1);
            }
        }
    }
}

// A frozen part of the falling plane must feel the ground coming, as a crash check reads it.
TEST_F(RigidbodyTest, FrozenPartOfAFallingBodyHitsTheGroundWithItsFallSpeed) {
    staticBox("Ground", Vec3(0.0f, -0.5f, 0.0f), Vec3(20.0f, 1.0f, 20.0f));
    GameObject& plane = object("Plane", Vec3(0.0f, 3.0f, 0.0f));
    plane.addComponent<Rigidbody>().setUseGravity(false);
    plane.addComponent<SteadyVelocity>(Vec3(0.0f, -5.0f, 0.0f));
    GameObject& wing = object("Wing", Vec3(0.0f, 3.0f, 0.0f), &plane);
    wing.addComponent<BoxCollider>(Vec3(1.0f));
    // The wing has a body of its own with all axes frozen, yet it is carried down as a child of
    // the plane. The contact must use that carried speed, not the zero a frozen body suggests.
    wing.addComponent<Rigidbody>().setConstraints(kFreezeAll);
    ContactJournal& ear = listen(wing, "wing");
    // The wing's underside starts at 2.5 and falls 5 x 0.02 = 0.1 per step, so contact is due
    // after about 25 steps. The frame count bounds the wait.
    while (take().empty() && Time::frameCount() < 100)
        steps(1);
    EXPECT_NEAR(ear.entered.relativeVelocity.y, 5.0f, 0.01f) << "the ground rises at the fall speed";
}

TEST_F(RigidbodyTest, InterpolatedBodyIsDrawnBetweenItsStepPosesEveryFrame) {
    Rigidbody& plane = floatingBody("Plane", Vec3(0.0f));
    plane.setInterpolate(true);
    plane.gameObject().addComponent<SteadyVelocity>(Vec3(0.0f, 0.0f, 6.0f));
    GameObject& model = object("Model", Vec3(0.0f, 1.0f, 0.0f), &plane.gameObject());
    // Moves just as fast as the plane, despite its name; it differs in having no interpolation.
    Rigidbody& still = floatingBody("Still", Vec3(5.0f, 0.0f, 0.0f));
    still.gameObject().addComponent<SteadyVelocity>(Vec3(0.0f, 0.0f, 6.0f));
    // Below the start at 0, so the first frame passes the check for progress as well.
    float lastDrawn = -1.0f;
    float lastPlain = -1.0f;
    int repeatsWithout = 0;
    for (int frame = 0; frame < 60; ++frame) {
        scene.frame(1.0 / 60.0);
        float drawn = plane.transform().drawnPosition().z;
        EXPECT_GT(drawn, lastDrawn) << "frame " << frame;
        EXPECT_NEAR(model.transform().drawnPosition().z, drawn, 1e-5f) << "children ride along";
        EXPECT_NEAR(model.transform().drawnPosition().y, 1.0f, 1e-5f);
        // Scripts see the step pose: a whole number of 0.12 steps.
        float steps = plane.transform().position().z / 0.12f;
        // Frames fall between steps, but the logical position must not: it advances by 6 x 0.02 =
        // 0.12 at a time.
        EXPECT_NEAR(steps, std::round(steps), 1e-3f);
        float plain = still.transform().drawnPosition().z;
        if (plain == lastPlain) ++repeatsWithout;
        lastDrawn = drawn;
        lastPlain = plain;
    }
    // Sixty frames of 1/60 s hold about fifty steps of 0.02 s, so about ten frames show no new
    // step. Asking for nine leaves room for rounding at the edges.
    EXPECT_GE(repeatsWithout, 9) << "without interpolation every sixth frame repeats a pose";
    plane.transform().setPosition(Vec3(0.0f, 0.0f, 100.0f));
    // Checked with no frame in between: blending from the old pose would draw the plane somewhere
    // along the jump.
    EXPECT_EQ(plane.transform().drawnPosition(), Vec3(0.0f, 0.0f, 100.0f)) << "a teleport is drawn where it lands";
}

} // namespace

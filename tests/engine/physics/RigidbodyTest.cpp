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
        expected += v * 0.02f;
        ASSERT_EQ(body.transform().position(), expected) << "step " << i;
    }
}

struct GravityCase {
    bool useGravity;
    float expectedVelocityY;
};

class GravityTest : public PhysicsTest, public ::testing::WithParamInterface<GravityCase> {};

TEST_P(GravityTest, GravityPullsOnlyWhenSwitchedOn) {
    GameObject& o = object("Body", Vec3(0.0f, 10.0f, 0.0f));
    o.addComponent<SphereCollider>(0.5f);
    auto& body = o.addComponent<Rigidbody>();
    body.setUseGravity(GetParam().useGravity);
    steps(50);
    EXPECT_NEAR(body.velocity().y, GetParam().expectedVelocityY, 1e-3f);
    if (!GetParam().useGravity) {
        EXPECT_EQ(o.transform().position(), Vec3(0.0f, 10.0f, 0.0f));
    }
}

INSTANTIATE_TEST_SUITE_P(Switch, GravityTest,
                         ::testing::Values(GravityCase{true, -9.81f}, GravityCase{false, 0.0f}));

TEST_F(RigidbodyTest, GravitySwitchedOffMidFlightStopsPulling) {
    Rigidbody& body = floatingBody("Plane", Vec3(0.0f, 10.0f, 0.0f));
    body.setUseGravity(true);
    steps(10);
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
        bool continuous = m_mode == ForceMode::Force || m_mode == ForceMode::Acceleration;
        if (continuous || !m_done) getComponent<Rigidbody>()->addForce(m_amount, m_mode);
        m_done = true;
    }

  private:
    Vec3 m_amount;
    ForceMode m_mode;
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
    EXPECT_NEAR(body.velocity().x, GetParam().expectedSpeed, 1e-4f);
    EXPECT_NEAR(body.velocity().y, 0.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 2.0f},
                                           ForceCase{"Impulse", ForceMode::Impulse, 2.0f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 4.0f},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 4.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ExplosionCase {
    const char* name;
    Vec3 bodyAt;
    float radius;
    float upwards;
    Vec3 expectedVelocity; // explosion of 10 at the origin as an impulse on a body of mass 1
};

class ExplosionTest : public PhysicsTest, public ::testing::WithParamInterface<ExplosionCase> {};

TEST_P(ExplosionTest, PushesAwayWithLinearFalloffInsideTheRadius) {
    const ExplosionCase& c = GetParam();
    Rigidbody& body = floatingBody("Piece", c.bodyAt);
    steps(1);
    body.addExplosionForce(10.0f, Vec3(0.0f), c.radius, c.upwards, ForceMode::Impulse);
    Vec3 v = body.velocity();
    EXPECT_NEAR(v.x, c.expectedVelocity.x, 1e-4f);
    EXPECT_NEAR(v.y, c.expectedVelocity.y, 1e-4f);
    EXPECT_NEAR(v.z, c.expectedVelocity.z, 1e-4f);
}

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
    EXPECT_NEAR(body.velocity().x, 10.0f / std::pow(1.02f, 10.0f), 1e-4f);
}

TEST_F(RigidbodyTest, FrozenAxesDoNotMove) {
    GameObject& o = object("Body", Vec3(0.0f, 5.0f, 0.0f));
    o.addComponent<SphereCollider>(0.5f);
    auto& body = o.addComponent<Rigidbody>();
    body.setConstraints(kFreezePositionY | kFreezeRotation);
    steps(1);
    body.setVelocity(Vec3(1.0f, 0.0f, 0.0f));
    body.addTorque(Vec3(0.0f, 5.0f, 0.0f), ForceMode::Impulse);
    steps(50);
    EXPECT_FLOAT_EQ(o.transform().position().y, 5.0f);
    EXPECT_NEAR(o.transform().position().x, 1.0f, 1e-4f);
    EXPECT_EQ(o.transform().rotation(), Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// The exploding pieces and the plane's parts start out held and are let go later.
TEST_F(RigidbodyTest, HeldBodyLetGoFallsAndTakesForces) {
    GameObject& o = object("Piece", Vec3(0.0f, 10.0f, 0.0f));
    o.addComponent<SphereCollider>(0.5f);
    auto& body = o.addComponent<Rigidbody>();
    body.setIsKinematic(true);
    steps(10);
    EXPECT_EQ(o.transform().position(), Vec3(0.0f, 10.0f, 0.0f));
    body.setIsKinematic(false);
    body.addForce(Vec3(0.0f, 0.0f, 50.0f), ForceMode::Impulse);
    steps(50);
    EXPECT_NEAR(body.velocity().y, -9.81f, 1e-3f);
    EXPECT_NEAR(body.velocity().z, 50.0f, 1e-3f);
    body.setConstraints(kFreezeAll);
    Vec3 held = o.transform().position();
    steps(5);
    EXPECT_EQ(o.transform().position(), held);
    body.setConstraints(kConstraintsNone);
    steps(5);
    EXPECT_LT(o.transform().position().y, held.y);
}

TEST_F(RigidbodyTest, TeleportedBodyKeepsItsVelocity) {
    Rigidbody& body = floatingBody("Body", Vec3(0.0f));
    steps(1);
    body.setVelocity(Vec3(0.0f, 0.0f, 5.0f));
    body.transform().setPosition(Vec3(100.0f, 0.0f, 0.0f));
    steps(1);
    EXPECT_NEAR(body.transform().position().x, 100.0f, 1e-5f);
    EXPECT_NEAR(body.transform().position().z, 0.1f, 1e-5f);
}

TEST_F(RigidbodyTest, KinematicMovePositionArrivesAfterTheStepWithTheVelocityItTakes) {
    GameObject& o = object("Lift", Vec3(0.0f));
    o.addComponent<BoxCollider>(Vec3(1.0f));
    auto& body = o.addComponent<Rigidbody>();
    body.setIsKinematic(true);
    steps(1);
    body.movePosition(Vec3(0.0f, 0.1f, 0.0f));
    body.moveRotation(fromEuler(0.0f, 90.0f, 0.0f));
    EXPECT_EQ(o.transform().position(), Vec3(0.0f)) << "the transform follows after the step";
    steps(1);
    EXPECT_NEAR(o.transform().position().y, 0.1f, 1e-6f);
    EXPECT_NEAR(o.transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(body.velocity().y, 5.0f, 1e-3f);
    o.transform().setPosition(Vec3(0.0f, 50.0f, 0.0f));
    steps(1);
    EXPECT_EQ(body.velocity(), Vec3(0.0f)) << "moving the transform teleports";
    EXPECT_NEAR(o.transform().position().y, 50.0f, 1e-6f);
}

TEST_F(RigidbodyTest, KinematicBodyMovedByItsTransformPushesDynamicBodies) {
    GameObject& pusher = object("Pusher", Vec3(-2.0f, 0.0f, 0.0f));
    pusher.addComponent<BoxCollider>(Vec3(1.0f));
    pusher.addComponent<Rigidbody>().setIsKinematic(true);
    Rigidbody& box = floatingBody("Box", Vec3(0.0f));
    for (int i = 0; i < 30; ++i) {
        pusher.transform().translate(Vec3(0.1f, 0.0f, 0.0f));
        steps(1);
    }
    EXPECT_GT(box.transform().position().x, 0.5f);
    EXPECT_NEAR(pusher.transform().position().x, 1.0f, 1e-4f) << "nothing pushes a kinematic body back";
}

// Colliders on children move with the nearest body above them, at their offset and scale.
TEST_F(RigidbodyTest, ChildCollidersAreShapesOfTheBodyAtTheirOffsetAndScale) {
    staticBox("Ground", Vec3(0.0f, -0.5f, 0.0f), Vec3(20.0f, 1.0f, 20.0f));
    GameObject& crate = object("Crate", Vec3(0.0f, 4.0f, 0.0f));
    auto& body = crate.addComponent<Rigidbody>();
    body.setConstraints(kFreezeRotation);
    GameObject& foot = object("Foot", Vec3(0.0f, 3.0f, 0.0f), &crate);
    foot.transform().setLocalScale(Vec3(2.0f));
    foot.addComponent<BoxCollider>(Vec3(1.0f)); // 2 m tall once scaled, hanging 1 m below the crate
    steps(150);
    EXPECT_NEAR(crate.transform().position().y, 2.0f, 0.03f);
    EXPECT_NEAR(foot.transform().position().y, 1.0f, 0.03f);
}

TEST_F(RigidbodyTest, ColliderAddedToAFlyingBodyJoinsItsShape) {
    staticBox("Ground", Vec3(0.0f, -0.5f, 0.0f), Vec3(20.0f, 1.0f, 20.0f));
    GameObject& o = object("Body", Vec3(0.0f, 2.0f, 0.0f));
    auto& body = o.addComponent<Rigidbody>();
    body.setConstraints(kFreezeRotation);
    steps(5);
    o.addComponent<SphereCollider>(0.5f);
    steps(100);
    EXPECT_NEAR(o.transform().position().y, 0.5f, 0.03f);
}

TEST_F(RigidbodyTest, BodyRestsOnAHeightField) {
    GameObject& terrain = object("Terrain", Vec3(-5.0f, 0.0f, -5.0f));
    terrain.addComponent<TerrainCollider>(3, 3, std::vector<float>(9, 2.0f), Vec2(10.0f, 10.0f));
    GameObject& ball = object("Ball", Vec3(1.0f, 5.0f, 2.0f));
    ball.addComponent<SphereCollider>(0.5f);
    ball.addComponent<Rigidbody>().setConstraints(kFreezeRotation);
    steps(150);
    EXPECT_NEAR(ball.transform().position().y, 2.5f, 0.03f);
}

} // namespace

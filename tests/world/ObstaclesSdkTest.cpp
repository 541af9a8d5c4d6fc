/*
 * Drives the trigger check, the exploding object and the object resetter in a bare scene, without
 * a level or a running game loop. Each test builds its objects, starts the scene and then advances
 * it through frame, reading the components' public fields in between. Delays are counted in
 * frames, so the number of steps between two checks is part of what is tested. The crate tests
 * share a builder that fills in the component before the scene starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManagerBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "world/ExplodingObjectBase.h"
#include "world/ObjectResetter.h"
#include "world/TriggerCheckBase.h"

namespace {

using engine::Vec3;
using QuarrixSDKSlim::ExplodingObjectBase;
using QuarrixSDKSlim::ObjectResetter;
using QuarrixSDKSlim::TriggerCheckBase;

// At 0.02 s a step, 50 frames make one second. The frame counts in the resetter test are derived
// from this.
constexpr double k_Step = 0.02;

// A bare scene stepped one physics step per frame.
class ObstaclesSdkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::reset();
        engine::Physics::resetSettings();
        // A fixed seed makes draws from engine::Random repeat from run to run, whichever tests ran
        // before.
        engine::Random::seed(5);
    }
    void TearDown() override { engine::Time::reset(); }

    void frame(int i_Count = 1) {
        for (int i = 0; i < i_Count; ++i)
            m_Scene.frame(k_Step);
    }
    // A kinematic body with a sphere collider, tagged, moved by the test.
    engine::GameObject& probe(const std::string& i_Name, const std::string& i_Tag, const Vec3& i_Position) {
        engine::GameObject& object = m_Scene.createObject(i_Name);
        object.setTag(i_Tag);
        object.transform().setPosition(i_Position);
        engine::Rigidbody& body = object.addComponent<engine::Rigidbody>();
        // Kinematic and without gravity, the body stays where the test puts it, so it enters or
        // leaves a volume only through setPosition.
        body.setIsKinematic(true);
        body.setUseGravity(false);
        object.addComponent<engine::SphereCollider>(0.5f);
        return object;
    }

    // GoogleTest creates a new fixture object for each test, so no scene objects carry over from
    // one test to the next.
    engine::Scene m_Scene;
};

// The volume below is centred on k_Inside with an extent of 10, so 30 units along z is well clear
// of it even with the probe's radius of 0.5 added.
const Vec3 k_Inside{0.0f, 0.0f, 0.0f};
const Vec3 k_Outside{0.0f, 0.0f, 30.0f};

// The check holds one object at a time: while it is active, a second listed object inside is
// neither added to the list nor reported. An exit by either one clears it, and the next stay sets
// it again and calls OnIsActive once more, which is why active ends at 2 and inactive at 1.
TEST_F(ObstaclesSdkTest, ATriggerCheckIsClearedByTheFirstMatchingExitAndSetAgainByTheNextStay) {
    engine::GameObject& volume = m_Scene.createObject("Volume");
    volume.addComponent<engine::BoxCollider>(Vec3(10.0f)).setIsTrigger(true);
    TriggerCheckBase& check = volume.addComponent<TriggerCheckBase>();
    check.TagsToCheck = {glidepath::eTags::Player, glidepath::eTags::Wheel};
    int active = 0;
    int inactive = 0;
    check.OnIsActive = [&active] { ++active; };
    check.OnIsNotActive = [&inactive] { ++inactive; };
    engine::GameObject& player = probe("Player", "Player", k_Outside);
    engine::GameObject& wheel = probe("Wheel", "Wheel", k_Outside);
    engine::GameObject& stranger = probe("Stranger", "Parts", k_Inside);
    m_Scene.start();
    frame(3);
    EXPECT_FALSE(check.IsActive) << "an unlisted tag does not count";
    EXPECT_EQ(active, 0);

    player.transform().setPosition(k_Inside);
    wheel.transform().setPosition(k_Inside);
    frame(3);
    EXPECT_TRUE(check.IsActive);
    EXPECT_EQ(active, 1) << "once, for whichever came first";
    ASSERT_EQ(check.ObjectsInsideTrigger.size(), 1u);

    // Which body is noted first is left open, so the test asks the list and moves out the other
    // one. The exit then comes from an object the list does not hold, and the check must still
    // clear.
    const engine::GameObject* first = check.ObjectsInsideTrigger.front().get();
    engine::GameObject& leaving = first == &player ? wheel : player;
    leaving.transform().setPosition(k_Outside);
    // Exactly one frame: a second one brings the next stay and sets the check again, so running
    // two here would hide the cleared state.
    frame();
    EXPECT_FALSE(check.IsActive) << "the first matching exit clears it, the other one is still inside";
    EXPECT_EQ(inactive, 1);
    frame();
    EXPECT_TRUE(check.IsActive) << "the next stay of the one inside sets it again";
    EXPECT_EQ(active, 2);

    stranger.transform().setPosition(k_Outside);
    frame();
    EXPECT_TRUE(check.IsActive) << "an unlisted tag leaving changes nothing";
    // Reset empties the flag and the list although one listed object is still inside. No frame may
    // run before the checks, as its stay would set them again.
    check.Reset();
    EXPECT_FALSE(check.IsActive);
    EXPECT_TRUE(check.ObjectsInsideTrigger.empty());
}

// A crate: "Model" and "Exploded Model" with three pieces, one of which already has a body.
class ExplodingObjectTest : public ObstaclesSdkTest {
  protected:
    // Pieces 0, 1 and 2 sit at local x = -1, 0 and 1, turned 0, 30 and 60 degrees about y. The
    // references are assigned here, before the test starts the scene, so creation finds them
    // filled.
    ExplodingObjectBase& buildCrate(bool i_WithPieces = true) {
        engine::GameObject& crate = m_Scene.createObject("Crate");
        crate.transform().setPosition({0.0f, 10.0f, 0.0f});
        engine::GameObject& model = m_Scene.createObject("Model", &crate);
        ExplodingObjectBase& exploding = crate.addComponent<ExplodingObjectBase>();
        exploding.Model = model;
        if (i_WithPieces) {
            engine::GameObject& exploded = m_Scene.createObject("Exploded Model", &crate);
            for (int i = 0; i < 3; ++i) {
                engine::GameObject& piece = m_Scene.createObject("Piece " + std::to_string(i), &exploded);
                piece.transform().setLocalPosition({static_cast<float>(i) - 1.0f, 0.0f, 0.0f});
                piece.transform().setLocalEulerAngles({0.0f, 30.0f * i, 0.0f});
                piece.addComponent<engine::BoxCollider>(Vec3(0.8f));
                if (i == 1) piece.addComponent<engine::Rigidbody>().setUseGravity(false);
            }
            exploding.ExplodedModel = exploded;
        }
        exploding.ExplosionForceRange = {8.0f, 12.0f};
        exploding.ExplosionUpModifierRange = {1.0f, 2.0f};
        exploding.HorizontalForce = 2.0f;
        exploding.Torque = 1.0f;
        exploding.ExplosionRadius = 10.0f;
        return exploding;
    }
};

TEST_F(ExplodingObjectTest, CreationHoldsEveryPieceKinematicAndShowsTheIntactModel) {
    ExplodingObjectBase& crate = buildCrate();
    m_Scene.start();
    EXPECT_TRUE(crate.Model->activeSelf());
    EXPECT_FALSE(crate.ExplodedModel->activeSelf());
    // Two of the three pieces were built without a body, so three valid entries mean that creation
    // added the missing ones.
    ASSERT_EQ(crate.ExplodedModelPieces.size(), 3u);
    ASSERT_EQ(crate.ExplodedModelPiecesPos.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(crate.ExplodedModelPieces[i]);
        EXPECT_TRUE(crate.ExplodedModelPieces[i]->isKinematic());
        // Places are recorded relative to the exploded model: the crate stands at y = 10, but the
        // entries hold y = 0.
        EXPECT_EQ(crate.ExplodedModelPiecesPos[i], Vec3(static_cast<float>(i) - 1.0f, 0.0f, 0.0f));
    }
}

TEST_F(ExplodingObjectTest, ExplodeThrowsThePiecesFromTheirStartAndResetShowsTheModelAgain) {
    ExplodingObjectBase& crate = buildCrate();
    m_Scene.start();
    engine::Transform& middle = crate.ExplodedModelPieces[1]->gameObject().transform();
    // Displaces the middle piece, so the check after Explode can tell a restored piece from one
    // that never moved.
    middle.setLocalPosition({5.0f, 5.0f, 5.0f});
    // This is (0, 8, 0), two units below the crate. The outer pieces are about 2.2 units from it,
    // well within the explosion radius of 10, and all three lie above it.
    const Vec3 centre = crate.transform().position() - Vec3(0.0f, 2.0f, 0.0f);
    crate.Explode(centre);
    EXPECT_FALSE(crate.Model->activeSelf());
    EXPECT_TRUE(crate.ExplodedModel->activeSelf());
    EXPECT_EQ(middle.localPosition(), Vec3(0.0f)) << "back at its recorded place before it flies";
    // Piece 1 was built turned 30 degrees, yet Explode leaves it with no local rotation: its
    // position is restored from the record, its rotation is simply set to identity.
    EXPECT_LT(engine::angleBetween(middle.localRotation(), engine::Quat(1.0f, 0.0f, 0.0f, 0.0f)), 0.01f);
    for (const auto& piece : crate.ExplodedModelPieces)
        EXPECT_FALSE(piece->isKinematic());
    // Read after Explode, because Explode first moves the pieces back to their recorded places,
    // and that jump must not count as flight.
    std::vector<Vec3> starts;
    for (const auto& piece : crate.ExplodedModelPieces)
        starts.push_back(piece->gameObject().transform().position());
    frame(10);
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const Vec3 moved = crate.ExplodedModelPieces[i]->gameObject().transform().position() - starts[i];
        EXPECT_GT(glm::length(moved), 0.5f) << "piece " << i;
        EXPECT_GT(moved.y, 0.0f) << "piece " << i << " flies up, away from the centre below";
    }

    // Three ways back to the intact model follow: the reset call, disabling the component and
    // deactivating the object. Explode runs again before each of the last two, since otherwise the
    // model would already be showing and the checks would prove nothing.
    crate.OnCoreLoop_Reset();
    EXPECT_TRUE(crate.Model->activeSelf());
    EXPECT_FALSE(crate.ExplodedModel->activeSelf());
    crate.Explode(centre);
    crate.setEnabled(false);
    EXPECT_TRUE(crate.Model->activeSelf()) << "disabling resets it";
    EXPECT_FALSE(crate.ExplodedModel->activeSelf());
    crate.setEnabled(true);
    crate.Explode(centre);
    crate.gameObject().setActive(false); // as when its level is hidden
    EXPECT_TRUE(crate.Model->activeSelf());
    EXPECT_FALSE(crate.ExplodedModel->activeSelf());
    crate.gameObject().setActive(true);
    frame();
    // The hierarchy state can only be checked now that the crate is active again. It shows that
    // waking the crate does not bring the pieces back.
    EXPECT_TRUE(crate.Model->activeInHierarchy());
    EXPECT_FALSE(crate.ExplodedModel->activeInHierarchy());
}

TEST_F(ExplodingObjectTest, WithoutAnExplodedModelExplodeDoesNothing) {
    ExplodingObjectBase& crate = buildCrate(false);
    m_Scene.start();
    // The intact model must stay visible here: hiding it with no pieces to show would make the
    // crate vanish.
    crate.Explode(Vec3(0.0f));
    EXPECT_TRUE(crate.Model->activeSelf());
    EXPECT_TRUE(crate.ExplodedModelPieces.empty());
}

TEST_F(ExplodingObjectTest, SetRefsFindsTheModelsByNameAndCollectsThePiecesAfresh) {
    ExplodingObjectBase& crate = buildCrate();
    engine::GameObject& exploded = *crate.ExplodedModel;
    // Clears both references and leaves one stale position in the list. Three positions afterwards
    // mean SetRefs replaced the list, as appending would have given four.
    crate.Model.reset();
    crate.ExplodedModel.reset();
    crate.ExplodedModelPiecesPos = {Vec3(9.0f)};
    crate.SetRefs();
    ASSERT_TRUE(crate.Model);
    EXPECT_EQ(crate.Model->name(), "Model");
    EXPECT_EQ(crate.ExplodedModel.get(), &exploded);
    EXPECT_EQ(crate.ExplodedModelPieces.size(), 3u);
    ASSERT_EQ(crate.ExplodedModelPiecesPos.size(), 3u);
    EXPECT_EQ(crate.ExplodedModelPiecesPos[0], Vec3(-1.0f, 0.0f, 0.0f));
    // If creation collected the pieces a second time without clearing the list, it would hold six
    // entries.
    m_Scene.start();
    EXPECT_EQ(crate.ExplodedModelPieces.size(), 3u) << "creation keeps what set-up collected";
}

TEST_F(ObstaclesSdkTest, AnObjectResetterReturnsOnlyWhenAskedAndAfterItsDelay) {
    engine::GameObject& box = m_Scene.createObject("Box");
    const Vec3 start{1.0f, 2.0f, 3.0f};
    const engine::Quat turned = engine::fromEuler(0.0f, 45.0f, 0.0f);
    box.transform().setPositionAndRotation(start, turned);
    engine::Rigidbody& body = box.addComponent<engine::Rigidbody>();
    body.setUseGravity(false);
    box.addComponent<engine::BoxCollider>(Vec3(1.0f));
    ObjectResetter& resetter = box.addComponent<ObjectResetter>();
    m_Scene.start();
    frame();

    // Puts the box about 19 units from its start and gives it speed and spin, so a reset has to
    // clear the motion as well as the pose. It is used before each reset, as the previous one has
    // brought the box back.
    auto knockAbout = [&] {
        box.transform().setPositionAndRotation({20.0f, 0.0f, 0.0f}, engine::fromEuler(10.0f, 0.0f, 0.0f));
        body.setVelocity({0.0f, 0.0f, 5.0f});
        body.setAngularVelocity({1.0f, 0.0f, 0.0f});
    };
    knockAbout();
    QuarrixSDKSlim::GameManagerBase::OnGameReset.raise();
    // 60 frames are 1.2 s, longer than the one-second wait of OnGameReset, so a resetter that
    // listened to this event would have moved the box by now.
    frame(60);
    EXPECT_GT(glm::distance(box.transform().position(), start), 10.0f)
        << "the game reset alone does not move it";

    resetter.DelayedReset(0.5f);
    // 20 frames are 0.4 s of the 0.5 s delay. The six that follow bring the total to 0.52 s, one
    // step past it.
    frame(20);
    EXPECT_GT(glm::distance(box.transform().position(), start), 10.0f) << "0.4 s: still waiting";
    frame(6);
    EXPECT_LT(glm::distance(box.transform().position(), start), 1e-3f);
    EXPECT_LT(engine::angleBetween(box.transform().rotation(), turned), 0.01f);
    EXPECT_EQ(body.velocity(), Vec3(0.0f));
    EXPECT_EQ(body.angularVelocity(), Vec3(0.0f));

    knockAbout();
    resetter.OnGameReset();
    // 45 frames are 0.9 s and ten more make 1.1 s, so the two checks lie on either side of the
    // one-second wait.
    frame(45);
    EXPECT_GT(glm::distance(box.transform().position(), start), 10.0f) << "OnGameReset waits a second";
    frame(10);
    EXPECT_LT(glm::distance(box.transform().position(), start), 1e-3f);
}

} // namespace

/*
 * Runs a watch for non-finite numbers as a service of a real scene and checks which object paths
 * it records. Level starts the scene with the watch already in it and keeps a shared pointer to
 * the findings, so a test can spoil a position, scale, rotation or velocity through the ordinary
 * setters and then read the list of paths. Clock and physics settings are static, so Level resets
 * them before building its scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "devtools/NonFiniteWatch.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace {

using engine::Vec3;
using glidepath::NonFiniteWatch;

constexpr float k_NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float k_Inf = std::numeric_limits<float>::infinity();

// A small level: a meteor on a body that moves, and a tree under an inactive group.
struct Level {
    Level() {
        engine::Time::reset();
        engine::Physics::resetSettings();
        scene.addService<NonFiniteWatch>(scene, findings);
        scene.start();
        engine::GameObject& level = scene.createObject("Level");
        engine::GameObject& meteor = scene.createObject("Meteor", &level);
        meteor.addComponent<engine::SphereCollider>(1.0f);
        body = &meteor.addComponent<engine::Rigidbody>();
        // With gravity off, no fall adds to the velocity that a test sets.
        body->setUseGravity(false);
        engine::GameObject& props = scene.createObject("Props", &level);
        tree = &scene.createObject("Tree", &props).transform();
        // The tree is left under an inactive parent, so the cases that spoil it show that inactive
        // objects are watched too.
        props.setActive(false);
    }
    ~Level() { engine::Physics::resetSettings(); }

    void steps(int i_Count) {
        for (int i = 0; i < i_Count; ++i)
            scene.frame(engine::Time::kFixedDeltaTime);
    }

    engine::Scene scene;
    std::shared_ptr<NonFiniteWatch::Findings> findings = std::make_shared<NonFiniteWatch::Findings>();
    engine::Rigidbody* body = nullptr;
    engine::Transform* tree = nullptr;
};

TEST(NonFiniteWatchTest, ACleanSceneReportsNothing) {
    Level level;
    level.body->setVelocity(Vec3(0.0f, 0.0f, 30.0f));
    // Huge but finite: a float reaches about 3.4e38, so 1e30 fits, while its square would overflow
    // to infinity. A check by squared length would report this tree.
    level.tree->setLocalPosition(Vec3(1e30f, -1e30f, 0.0f));
    level.steps(100);
    EXPECT_TRUE(level.findings->objects.empty());
}

// Whatever holds the bad number, the object is named once by its path, however long it keeps it
// (a NaN velocity soon spoils the meteor's position too: still one report).
TEST(NonFiniteWatchTest, EachBadObjectIsNamedOnceByItsPath) {
    struct Case {
        const char* what;
        std::function<void(Level&)> spoil;
        std::string path;
    };
    const std::vector<Case> cases{
        {"position", [](Level& l) { l.tree->setLocalPosition(Vec3(0.0f, k_NaN, 0.0f)); }, "Level/Props/Tree"},
        {"scale", [](Level& l) { l.tree->setLocalScale(Vec3(k_Inf)); }, "Level/Props/Tree"},
        {"rotation",
         [](Level& l) { l.body->transform().setLocalRotation(engine::Quat(k_NaN, 0.0f, 0.0f, 0.0f)); },
         "Level/Meteor"},
        {"velocity", [](Level& l) { l.body->setVelocity(Vec3(k_NaN, 0.0f, 0.0f)); }, "Level/Meteor"},
        {"angular velocity", [](Level& l) { l.body->setAngularVelocity(Vec3(0.0f, 0.0f, -k_Inf)); },
         "Level/Meteor"},
        {"reparented under a flat parent",
         [](Level& l) {
             // The numbers set here are all finite. The bad value comes from moving the tree under
             // a parent whose y scale is zero, and the report gives the path after the move.
             engine::GameObject& flat = l.scene.createObject("Flat");
             flat.transform().setLocalScale(Vec3(1.0f, 0.0f, 1.0f));
             l.tree->setParent(&flat.transform());
         },
         "Flat/Tree"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level level;
        level.steps(2);
        // Nothing may be reported before the spoiling, so what is found later comes from the case
        // itself.
        ASSERT_TRUE(level.findings->objects.empty());
        c.spoil(level);
        level.steps(20);
        // Comparing the whole list also catches a second report of the same object during the 20
        // steps.
        EXPECT_EQ(level.findings->objects, std::vector<std::string>{c.path});
    }
}

// Each scene's watch hears its own scene only, and with the last watch gone nothing is checked.
TEST(NonFiniteWatchTest, WatchesItsOwnSceneOnly) {
    engine::Scene unwatched;
    unwatched.start();
    engine::Transform& stray = unwatched.createObject("Stray").transform();
    {
        Level level;
        stray.setLocalPosition(Vec3(k_NaN));
        level.steps(2);
        EXPECT_TRUE(level.findings->objects.empty());
    }
    stray.setLocalPosition(Vec3(k_Inf)); // no watch left to call
    Level again;
    again.tree->setLocalScale(Vec3(k_NaN));
    // No frame has run since the scale was set, so the report must be made within the setter call.
    EXPECT_EQ(again.findings->objects, std::vector<std::string>{"Level/Props/Tree"});
}

} // namespace

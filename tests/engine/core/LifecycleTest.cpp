/*
 * Pins down which lifecycle hooks the scene calls, when, and in what order. Recorders write a line
 * per call into a shared journal; a test changes the scene, runs frames of a chosen length and
 * compares take() with the exact lines expected, so a missing or extra call fails just as a wrong
 * order does. Other tests look at what callbacks, references and clones see of the object tree.
 * Frame lengths matter: they decide whether a fixed step falls into the frame.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::reset();
        // Priorities are static state, so they are cleared before and after each test to keep one
        // test's order out of the next.
        ExecutionOrder::clear();
    }
    void TearDown() override { ExecutionOrder::clear(); }

    Recorder& add(GameObject& o, const std::string& label) { return o.addComponent<Recorder>(journal, label); }
    // Hands over the lines so far and leaves the journal empty, so each check sees only what
    // happened since the last one.
    std::vector<std::string> take() { return std::exchange(journal, {}); }

    std::vector<std::string> journal; // outlives the scene, which writes to it while tearing down
    Scene scene;
};

// Priorities are set per type, so tests that order behaviours need types of their own, even if
// these add nothing to Recorder.
struct Early : Recorder {
    using Recorder::Recorder;
};
struct Late : Recorder {
    using Recorder::Recorder;
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, FirstFrameRunsAwakeEnableStartBeforeFixedStepAndUpdate) {
    add(scene.createObject("a"), "a");
    // A frame of 0.02 s holds exactly one fixed step, which is why fixedUpdate appears; the tests
    // use shorter frames to keep it out.
    scene.frame(0.02);
    EXPECT_EQ(take(), (Lines{"a.awake", "a.onEnable", "a.start", "a.fixedUpdate", "a.update", "a.lateUpdate"}));
    scene.frame(0.02);
    EXPECT_EQ(take(), (Lines{"a.fixedUpdate", "a.update", "a.lateUpdate"})) << "start runs once";
}

TEST_F(LifecycleTest, SceneStartFollowsExecutionOrderThenHierarchy) {
    // Types without a priority fall between -300 and 100, and among themselves follow the
    // hierarchy: plain1 on the parent, then plain2 on the child. early comes first although it
    // sits on the child.
    ExecutionOrder::set<Early>(-300);
    ExecutionOrder::set<Late>(100);
    GameObject& parent = scene.createObject("parent");
    parent.addComponent<Late>(journal, "late");
    add(parent, "plain1");
    GameObject& child = scene.createObject("child", &parent);
    child.addComponent<Early>(journal, "early");
    add(child, "plain2");
    scene.start();
    EXPECT_EQ(take(), (Lines{"early.awake", "early.onEnable", "plain1.awake", "plain1.onEnable", "plain2.awake",
                             "plain2.onEnable", "late.awake", "late.onEnable"}));
    scene.frame(0.01); // no fixed step yet
    // On scene start each behaviour got awake and onEnable as a pair; in a frame, one hook runs
    // through all the behaviours before the next hook begins.
    EXPECT_EQ(take(), (Lines{"early.start", "plain1.start", "plain2.start", "late.start", "early.update",
                             "plain1.update", "plain2.update", "late.update", "early.lateUpdate",
                             "plain1.lateUpdate", "plain2.lateUpdate", "late.lateUpdate"}));
}

struct FollowRig : Recorder {
    using Recorder::Recorder;
};
struct ChaseRig : FollowRig {
    using FollowRig::FollowRig;
};
struct RigDirector : ChaseRig {
    using ChaseRig::ChaseRig;
};

// A camera that follows the plane must run after it, whatever subclass of the rig it is.
TEST_F(LifecycleTest, SubclassesRunAtTheirFamilysPriorityUnlessTheyHaveTheirOwn) {
    // The family priority reaches ChaseRig through its base class, while RigDirector's own 101
    // wins over the inherited 100 and puts it last. plane and early have no priority here and keep
    // the order in which they were added.
    ExecutionOrder::setFamily<FollowRig>(100);
    ExecutionOrder::set<RigDirector>(101);
    GameObject& o = scene.createObject("rig");
    o.addComponent<RigDirector>(journal, "director");
    o.addComponent<ChaseRig>(journal, "chase");
    add(o, "plane");
    o.addComponent<Early>(journal, "early");
    scene.start();
    // Drops the awake and onEnable lines, so that the check below sees the frame alone.
    take();
    scene.frame(0.01);
    EXPECT_EQ(take(), (Lines{"plane.start", "early.start", "chase.start", "director.start", "plane.update",
                             "early.update", "chase.update", "director.update", "plane.lateUpdate",
                             "early.lateUpdate", "chase.lateUpdate", "director.lateUpdate"}));
    EXPECT_EQ(ExecutionOrder::of(typeid(FollowRig)), 100);
}

TEST_F(LifecycleTest, DisabledBehaviourAwakesButNeitherEnablesNorStarts) {
    GameObject& o = scene.createObject("o");
    Recorder& r = add(o, "r");
    r.setEnabled(false);
    scene.frame(0.02);
    EXPECT_EQ(take(), (Lines{"r.awake"}));
    // In a running scene onEnable comes at once, while start waits for the next frame.
    r.setEnabled(true);
    EXPECT_EQ(take(), (Lines{"r.onEnable"}));
    // The first frame used up its whole fixed step, so 0.01 s is too short for another and no
    // fixedUpdate is expected.
    scene.frame(0.01);
    EXPECT_EQ(take(), (Lines{"r.start", "r.update", "r.lateUpdate"}));
}

TEST_F(LifecycleTest, ActivationCascadesToChildrenButNotToSelfInactiveOnes) {
    GameObject& root = scene.createObject("root");
    GameObject& a = scene.createObject("a", &root);
    GameObject& b = scene.createObject("b", &root);
    GameObject& bChild = scene.createObject("bChild", &b);
    add(a, "a");
    add(b, "b");
    add(bChild, "bChild");
    root.setActive(false);
    scene.start();
    EXPECT_TRUE(take().empty()) << "nothing wakes under an inactive parent";

    // b is now off in its own right, so switching the root on wakes only a. bChild stays asleep
    // too, because its parent b is still inactive.
    b.setActive(false);
    root.setActive(true);
    EXPECT_EQ(take(), (Lines{"a.awake", "a.onEnable"}));
    b.setActive(true);
    EXPECT_EQ(take(), (Lines{"b.awake", "b.onEnable", "bChild.awake", "bChild.onEnable"}));
    EXPECT_TRUE(bChild.activeInHierarchy());

    root.setActive(false);
    // Going down the tree, a parent is told before its child.
    EXPECT_EQ(take(), (Lines{"a.onDisable", "b.onDisable", "bChild.onDisable"}));
    scene.frame(0.02);
    EXPECT_TRUE(take().empty()) << "inactive objects get no frame calls";
}

// What a child sees of its place in the hierarchy inside its own destroy callbacks.
struct HierarchyWitness : Behaviour {
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
    void note(const char* when) {
        // Both readings depend on the parent: the world position needs its transform, and the
        // component search has to climb to it.
        out->push_back({when, transform().position(), gameObject().getComponentInParent<Early>() != nullptr});
    }
    // Holds plain copies, so the results can be checked after the child is destroyed.
    struct Sight {
        std::string when;
        Vec3 position;
        bool foundParentComponent;
    };
    std::vector<Sight>* out = nullptr;
};

TEST_F(LifecycleTest, DestroyedChildStillSeesItsParentInItsOwnCallbacks) {
    GameObject& parent = scene.createObject("parent");
    parent.transform().setPosition(Vec3(100.0f, 0.0f, 0.0f));
    parent.transform().setEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
    parent.addComponent<Early>(journal, "p");
    GameObject& child = scene.createObject("child", &parent);
    child.transform().setLocalPosition(Vec3(0.0f, 0.0f, 2.0f));
    std::vector<HierarchyWitness::Sight> sights;
    child.addComponent<HierarchyWitness>().out = &sights;
    scene.frame(0.02);
    // The parent's yaw of 90 degrees turns local +z into world +x, so the offset of 2 lands at x =
    // 100 + 2 = 102. The value is taken before the destroy, to compare with what the callbacks
    // saw.
    Vec3 world = child.transform().position();
    ASSERT_NEAR(world.x, 102.0f, 1e-4f);

    destroy(parent);
    // No frame has run since destroy, so both callbacks, onDisable and onDestroy, must have come
    // from inside that call.
    ASSERT_EQ(sights.size(), 2u);
    for (const auto& s : sights) {
        EXPECT_NEAR(glm::length(s.position - world), 0.0f, 1e-4f) << s.when;
        EXPECT_TRUE(s.foundParentComponent) << s.when;
    }
}

TEST_F(LifecycleTest, DestroyedObjectReadsNullAtOnceAndGetsNoMoreCalls) {
    GameObject& parent = scene.createObject("parent");
    GameObject& child = scene.createObject("child", &parent);
    Recorder& p = add(parent, "p");
    add(child, "c");
    scene.frame(0.02);
    take();
    Ref<GameObject> parentRef(parent);
    Ref<GameObject> childRef(child);
    Ref<Recorder> recorderRef(p);

    destroy(parent);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_FALSE(recorderRef) << "components go with their object";
    // The parent finishes both of its callbacks before the child gets its first.
    EXPECT_EQ(take(), (Lines{"p.onDisable", "p.onDestroy", "c.onDisable", "c.onDestroy"}));
    EXPECT_EQ(scene.find("parent"), nullptr);

    // This frame frees the objects; the references have to read null before it as well as after
    // it.
    scene.frame(0.02);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(scene.objectCount(), 0u);
    EXPECT_FALSE(parentRef) << "still null after the memory is freed";
}

TEST_F(LifecycleTest, ComponentAddedToRunningSceneStartsNextFrame) {
    GameObject& o = scene.createObject("o");
    scene.frame(0.02);
    add(o, "late");
    EXPECT_EQ(take(), (Lines{"late.awake", "late.onEnable"}));
    scene.frame(0.02);
    EXPECT_EQ(take(), (Lines{"late.start", "late.fixedUpdate", "late.update", "late.lateUpdate"}));
}

struct Spawner : Behaviour {
    std::vector<std::string>* journal = nullptr;
    void update() override {
        // Without this each frame would add another object and its lines would mix with those of
        // the first.
        if (spawned) return;
        spawned = true;
        scene().createObject("spawned").addComponent<Recorder>(*journal, "s");
    }
    bool spawned = false;
};

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateWakesAtOnceAndStartsNextFrame) {
    scene.createObject("spawner").addComponent<Spawner>().journal = &journal;
    scene.frame(0.01);
    EXPECT_EQ(take(), (Lines{"s.awake", "s.onEnable"})) << "no update or lateUpdate before start";
    scene.frame(0.01); // completes the first fixed step
    EXPECT_EQ(take(), (Lines{"s.start", "s.fixedUpdate", "s.update", "s.lateUpdate"}));
}

struct Counter : Cloneable<Counter, Behaviour> {
    int value = 0;
    Ref<GameObject> partner;
    // The map leads from originals to their copies. An object inside the cloned tree gives its
    // copy, and one outside it gives the same reference back.
    void remapReferences(const CloneMap& map) override { partner = map.map(partner); }
};

TEST_F(LifecycleTest, InstantiateCopiesTreeAndRemapsInnerReferences) {
    GameObject& prefab = scene.createObject("coin");
    GameObject& sparkle = scene.createObject("sparkle", &prefab);
    Counter& original = prefab.addComponent<Counter>();
    original.value = 7;
    original.partner = Ref<GameObject>(sparkle);
    GameObject& outside = scene.createObject("outside");
    // outside is not below the prefab, so the cloned component must go on pointing at this very
    // object.
    sparkle.addComponent<Counter>().partner = Ref<GameObject>(outside);
    prefab.transform().setLocalPosition({1, 2, 3});
    scene.start();

    GameObject& copy = scene.instantiate(prefab);
    Counter* c = copy.getComponent<Counter>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->value, 7);
    EXPECT_NE(c, &original);
    ASSERT_TRUE(c->partner);
    EXPECT_EQ(c->partner.get(), copy.findChild("sparkle")) << "reference inside the tree follows the copy";
    EXPECT_EQ(copy.findChild("sparkle")->getComponent<Counter>()->partner.get(), &outside)
        << "reference outside the tree is kept";
    EXPECT_EQ(copy.transform().position(), Vec3(1, 2, 3));
    // The scene is already running, so the copy is expected to be live straight away, without a
    // frame in between.
    EXPECT_TRUE(c->isLive());
}

} // namespace

namespace {

// Behaviours that override only some of the per-frame hooks, some of them through a base class.
struct UpdateOnly : Behaviour {
    UpdateOnly(Lines& j, std::string l) : journal(&j), label(std::move(l)) {}
    void update() override { journal->push_back(label + ".update"); }
    Lines* journal;
    std::string label;
};
struct InheritsUpdate : UpdateOnly {
    using UpdateOnly::UpdateOnly;
};
struct LateOnly : Behaviour {
    LateOnly(Lines& j, std::string l) : journal(&j), label(std::move(l)) {}

  protected:
    // This override is protected, unlike the others here, and must be found and called all the
    // same.
    void lateUpdate() override { journal->push_back(label + ".lateUpdate"); }

  private:
    Lines* journal;
    std::string label;
};
// Overrides no hook, so it must leave no line and not disturb its neighbours.
struct NoHooks : Behaviour {};

} // namespace

TEST_F(LifecycleTest, EachHookReachesEveryClassThatOverridesItInPriorityOrder) {
    // The priority belongs to the derived type although the hook comes from UpdateOnly. So
    // inherited runs before plain, which was added earlier and has no priority.
    ExecutionOrder::set<InheritsUpdate>(-10);
    GameObject& o = scene.createObject("o");
    o.addComponent<UpdateOnly>(journal, "plain");
    o.addComponent<NoHooks>();
    o.addComponent<LateOnly>(journal, "late");
    o.addComponent<InheritsUpdate>(journal, "inherited");
    add(o, "all");
    // The first frame also holds awake, onEnable and start; its lines are thrown away so that the
    // second shows only the hooks that repeat.
    scene.frame(0.02);
    take();
    scene.frame(0.02);
    EXPECT_EQ(take(), (Lines{"all.fixedUpdate", "inherited.update", "plain.update", "all.update",
                             "late.lateUpdate", "all.lateUpdate"}));
}

// The frame keeps its lists between frames; each change of who is live must show in the next one.
TEST_F(LifecycleTest, SwitchingBehavioursOffAndOnShowsInTheNextFrame) {
    GameObject& a = scene.createObject("a");
    GameObject& b = scene.createObject("b");
    Recorder& ra = add(a, "a");
    add(b, "b");
    // Starts both behaviours. This 0.01 s and the five frames of 0.001 s below add up to 0.015 s,
    // which stays under a fixed step of 0.02 s.
    scene.frame(0.01);
    take();
    // The expected lines cover the callbacks made by the change itself, followed by those of the
    // next frame.
    struct Case {
        const char* what;
        std::function<void()> change;
        Lines expected;
    };
    // The order of the cases matters, since each starts from the state the one before it left: b
    // is gone from the fourth case on.
    const std::vector<Case> cases = {
        {"a disabled", [&] { ra.setEnabled(false); }, {"a.onDisable", "b.update", "b.lateUpdate"}},
        {"a enabled again",
         [&] { ra.setEnabled(true); },
         {"a.onEnable", "a.update", "b.update", "a.lateUpdate", "b.lateUpdate"}},
        {"off and on before the frame",
         [&] {
             // a ends up as live as before, so it must appear once per hook and still come ahead
             // of b.
             a.setActive(false);
             a.setActive(true);
         },
         {"a.onDisable", "a.onEnable", "a.update", "b.update", "a.lateUpdate", "b.lateUpdate"}},
        {"b destroyed",
         [&] { scene.destroy(b); },
         {"b.onDisable", "b.onDestroy", "a.update", "a.lateUpdate"}},
        {"nothing", [] {}, {"a.update", "a.lateUpdate"}},
    };
    for (const Case& c : cases) {
        c.change();
        scene.frame(0.001); // no fixed step in any of these frames
        EXPECT_EQ(take(), c.expected) << c.what;
    }
}

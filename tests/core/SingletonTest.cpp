/*
 * Checks two kinds of lookup: a scene singleton that keeps the first component and makes one when
 * none exists, and an asset singleton that gives the first loaded asset or null. ProbeManager logs
 * the object name whenever OnAwakeEvent runs, which shows who was accepted as the instance. That
 * log is static and outlives each scene, so SetUp clears it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Singleton.h"
#include "core/SingletonAsset.h"
#include "engine/core/Time.h"

namespace glidepath {

class ProbeManager : public QuarrixSDKSlim::Singleton<ProbeManager> {
  public:
    inline static std::vector<std::string> s_AwakeEvents;

  protected:
    void OnAwakeEvent() override { s_AwakeEvents.push_back(gameObject().name()); }
};

struct ProbeAsset : QuarrixSDKSlim::SingletonAsset<ProbeAsset> {
    int Value = 0;
};

} // namespace glidepath

namespace {

using glidepath::ProbeManager;

class SingletonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::reset();
        ProbeManager::s_AwakeEvents.clear();
    }
    void TearDown() override { engine::SceneManager::shutdown(); }

    // The builder has run by the time this returns, so refs filled inside it can be read straight
    // away.
    engine::Scene& load(engine::SceneManager::Builder build) {
        engine::SceneManager::registerScene("SingletonTest", std::move(build));
        return engine::SceneManager::loadScene("SingletonTest");
    }
};

TEST_F(SingletonTest, FirstCreatedWinsAndTheDuplicateObjectIsDestroyed) {
    // Declared outside the builder so they outlast it; a ref turns false once its object is
    // destroyed.
    engine::Ref<engine::GameObject> second;
    engine::Ref<engine::GameObject> sibling;
    engine::Scene& scene = load([&](engine::Scene& s) {
        s.createObject("First").addComponent<ProbeManager>();
        engine::GameObject& dup = s.createObject("Second");
        dup.addComponent<ProbeManager>();
        second = dup;
        sibling = s.createObject("Child", &dup);
    });
    // One frame lets the destruction of the duplicate finish before the refs are tested.
    scene.frame(0.02);
    EXPECT_EQ(ProbeManager::Instance().gameObject().name(), "First");
    EXPECT_FALSE(second);  // the whole duplicate object goes
    EXPECT_FALSE(sibling); // with its children
    // A single entry shows that the duplicate never reached OnAwakeEvent.
    EXPECT_EQ(ProbeManager::s_AwakeEvents, std::vector<std::string>{"First"});
}

TEST_F(SingletonTest, InstanceCreatesOnDemandAndRunsOnAwakeEventBeforeReturning) {
    engine::Scene& scene = load([](engine::Scene&) {});
    EXPECT_TRUE(ProbeManager::IsInstanceNull());
    EXPECT_TRUE(ProbeManager::IsInstanceNull()); // asking does not create
    EXPECT_EQ(scene.find("[Singleton] glidepath::ProbeManager"), nullptr);

    ProbeManager& made = ProbeManager::Instance();
    EXPECT_EQ(made.gameObject().name(), "[Singleton] glidepath::ProbeManager");
    // No frame has run since the call above, so the hook must have run inside Instance itself.
    EXPECT_EQ(ProbeManager::s_AwakeEvents, std::vector<std::string>{"[Singleton] glidepath::ProbeManager"});
    EXPECT_EQ(&ProbeManager::Instance(), &made);
    EXPECT_FALSE(ProbeManager::IsInstanceNull());
}

TEST_F(SingletonTest, DestroyedInstanceReadsAsNullAndIsFoundAgain) {
    engine::Scene& scene = load([](engine::Scene& s) { s.createObject("A").addComponent<ProbeManager>(); });
    engine::destroy(ProbeManager::Instance().gameObject());
    // Asked before the next frame: the instance counts as null as soon as destroy is called.
    EXPECT_TRUE(ProbeManager::IsInstanceNull());
    scene.frame(0.02);
    // The generated name proves that this is a new object and not the destroyed "A".
    EXPECT_EQ(ProbeManager::Instance().gameObject().name(), "[Singleton] glidepath::ProbeManager");
}

TEST_F(SingletonTest, DontDestroyLoadMovesTheObjectToTheRoot) {
    engine::Ref<engine::GameObject> holder;
    engine::Scene& scene = load([&](engine::Scene& s) {
        engine::GameObject& parent = s.createObject("Parent");
        engine::GameObject& child = s.createObject("Registry", &parent);
        // The flag is set after addComponent has returned, so the move to the root depends on it
        // being read later than that.
        child.addComponent<ProbeManager>().DontDestroyLoad = true;
        holder = child;
    });
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->transform().parent(), nullptr);
    // Parent and Registry are now both roots; had the child stayed in place there would be one.
    EXPECT_EQ(scene.roots().size(), 2u);
}

TEST(SingletonAssetTest, LookupFindsTheFirstLoadedAssetAndRetriesWhenNoneExists) {
    using glidepath::ProbeAsset;
    EXPECT_EQ(ProbeAsset::Instance(), nullptr);
    // Asked twice because a failed lookup must not be remembered, or the assets created below
    // would not be found.
    EXPECT_EQ(ProbeAsset::Instance(), nullptr);
    {
        ProbeAsset first;
        first.Value = 1;
        ProbeAsset second;
        second.Value = 2;
        ASSERT_NE(ProbeAsset::Instance(), nullptr);
        // Both assets are alive at the first successful lookup, so the value 1 shows that creation
        // order decides.
        EXPECT_EQ(ProbeAsset::Instance()->Value, 1);
    }
    EXPECT_EQ(ProbeAsset::Instance(), nullptr); // never names a destroyed asset

    // The loader hands over ownership of its assets; it supplies one here because no asset is
    // alive.
    ProbeAsset::SetResourceLoader([] {
        std::vector<std::unique_ptr<ProbeAsset>> out;
        out.push_back(std::make_unique<ProbeAsset>());
        out.back()->Value = 7;
        return out;
    });
    ASSERT_NE(ProbeAsset::Instance(), nullptr);
    EXPECT_EQ(ProbeAsset::Instance()->Value, 7);
    // Unloading drops the loaded asset, and clearing the loader keeps the next lookup from loading
    // another 7. Both are static state that would otherwise reach later tests.
    ProbeAsset::UnloadResources();
    ProbeAsset::SetResourceLoader(nullptr);
    EXPECT_EQ(ProbeAsset::Instance(), nullptr);
}

} // namespace

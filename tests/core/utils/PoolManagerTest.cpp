/*
 * Checks an object pool that copies template objects, hands them out active and takes them back
 * inactive. On scene start the manager bakes the copies named in its definitions; after that
 * Dequeue moves an object from the available list to the active one and Queue moves it back. A
 * game reset returns what is still out. Definitions, and a holder that is already baked, must
 * therefore be in place before the scene starts, and the fixture leaves starting to the tests.
 */
#include <gtest/gtest.h>

#include "core/GameManagerBase.h"
#include "core/utils/PoolManager.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using QuarrixSDKSlim::ePoolType;
using QuarrixSDKSlim::PoolConfig;
using ObjectRef = engine::Ref<engine::GameObject>;

namespace {

class PoolManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::reset();
        engine::Random::seed(7);
        // The template is itself a scene object. It is made inactive so that it does not take part
        // in the scene like a handed-out copy.
        m_Coin = m_Scene.createObject("Coin");
        m_Coin->setActive(false);
        m_Manager = &m_Scene.createObject("Pool Manager").addComponent<glidepath::PoolManager>();
    }

    // Defines the coin pool and then starts the scene, in that order, because the baking at start
    // reads the definitions. A quantity of 0 gives an empty pool that can still grow.
    void StartWith(int i_CoinQuantity) {
        PoolConfig coins;
        coins.Template = m_Coin;
        coins.InitialQuantity = i_CoinQuantity;
        m_Manager->PoolItemsDefinition[ePoolType::CoinUI] = coins;
        m_Scene.start();
    }

    std::size_t Available(ePoolType i_Type) { return m_Manager->AvailableObjects[i_Type].List.size(); }
    std::size_t Active(ePoolType i_Type) { return m_Manager->ActiveObjects[i_Type].List.size(); }

    engine::Scene m_Scene;
    ObjectRef m_Coin;
    glidepath::PoolManager* m_Manager = nullptr;
};

TEST_F(PoolManagerTest, StartUpBakesInactiveCopiesUnderTheHolder) {
    StartWith(3);
    engine::GameObject* node = m_Manager->gameObject().findChild("Pool Holder/CoinUI");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(m_Manager->PoolHolderType[ePoolType::CoinUI].get(), node);
    ASSERT_EQ(node->transform().childCount(), 3u);
    // Baked copies are numbered from 0, so the third child ends in 2.
    EXPECT_EQ(node->transform().child(2).gameObject().name(), "CoinUI Pool 2");
    for (const ObjectRef& o : m_Manager->AvailableObjects[ePoolType::CoinUI].List)
        EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(Active(ePoolType::CoinUI), 0u);
}

TEST_F(PoolManagerTest, EmptyPoolGrowsOnDemandAndQueueMakesItLarger) {
    StartWith(0);
    ObjectRef coin = m_Manager->Dequeue(ePoolType::CoinUI, engine::Vec3(1.0f, 2.0f, 3.0f));
    ASSERT_TRUE(coin);
    EXPECT_TRUE(coin->activeSelf());
    // A copy made on demand gets no number, so its name ends with the space.
    EXPECT_EQ(coin->name(), "CoinUI Pool ");
    EXPECT_EQ(coin->transform().position(), engine::Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(Active(ePoolType::CoinUI), 1u);

    m_Manager->Queue(ePoolType::CoinUI, coin);
    m_Manager->Queue(ePoolType::CoinUI, coin); // a double return is ignored
    EXPECT_EQ(Available(ePoolType::CoinUI), 1u);
    EXPECT_EQ(Active(ePoolType::CoinUI), 0u);
    EXPECT_FALSE(coin->activeSelf());
    // Returning an object also puts it back at the origin and under its type's holder node, so the
    // position given to Dequeue does not linger.
    EXPECT_EQ(coin->transform().position(), engine::Vec3(0.0f));
    EXPECT_EQ(coin->transform().parent(), &m_Manager->PoolHolderType[ePoolType::CoinUI]->transform());
}

TEST_F(PoolManagerTest, LastReturnedIsHandedOutFirst) {
    StartWith(2);
    ObjectRef a = m_Manager->Dequeue(ePoolType::CoinUI);
    ObjectRef b = m_Manager->Dequeue(ePoolType::CoinUI);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    // b goes back first and a last, so a must come out first: the available list works as a stack.
    m_Manager->Queue(ePoolType::CoinUI, b);
    m_Manager->Queue(ePoolType::CoinUI, a);
    EXPECT_EQ(m_Manager->Dequeue(ePoolType::CoinUI), a);
    EXPECT_EQ(m_Manager->Dequeue(ePoolType::CoinUI), b);
}

TEST_F(PoolManagerTest, ResetTakesEverythingBackLastHandedOutFirst) {
    // One coin is baked and three are taken, so two of them are grown on demand. The reset has to
    // handle both kinds alike.
    StartWith(1);
    ObjectRef first = m_Manager->Dequeue(ePoolType::CoinUI);
    ObjectRef second = m_Manager->Dequeue(ePoolType::CoinUI);
    ObjectRef third = m_Manager->Dequeue(ePoolType::CoinUI);
    engine::destroy(*second); // destroyed elsewhere: simply gone from the pool
    QuarrixSDKSlim::GameManagerBase::OnGameReset.raise();
    EXPECT_EQ(Active(ePoolType::CoinUI), 0u);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FALSE(third->activeSelf());
    // third went back first, so first was the last returned and comes out first.
    EXPECT_EQ(m_Manager->Dequeue(ePoolType::CoinUI), first);
    EXPECT_EQ(m_Manager->Dequeue(ePoolType::CoinUI), third);
    // Two coins came back and both are out again. A zero here shows that the destroyed one left no
    // empty entry behind.
    EXPECT_EQ(Available(ePoolType::CoinUI), 0u);
}

TEST_F(PoolManagerTest, DisabledManagerIgnoresTheGameReset) {
    StartWith(1);
    ObjectRef coin = m_Manager->Dequeue(ePoolType::CoinUI);
    m_Manager->setEnabled(false);
    QuarrixSDKSlim::GameManagerBase::OnGameReset.raise();
    EXPECT_TRUE(coin->activeSelf());
    // Enabling the manager again must restore its link to the reset event; without that, the
    // second raise would leave the coin out.
    m_Manager->setEnabled(true);
    QuarrixSDKSlim::GameManagerBase::OnGameReset.raise();
    EXPECT_FALSE(coin->activeSelf());
}

TEST_F(PoolManagerTest, UnknownTypeOrNothingToCopyHandsOutNone) {
    StartWith(0);
    // Rocket has no definition in this test, so there is nothing to hand out. Returning an object
    // to such a type must leave the object untouched, which is why the stranger stays active.
    EXPECT_FALSE(m_Manager->Dequeue(ePoolType::Rocket));
    ObjectRef stranger = m_Scene.createObject("Stranger");
    m_Manager->Queue(ePoolType::Rocket, stranger);
    EXPECT_TRUE(stranger->activeSelf());
    // The pool holds no stock and now has no template to copy either, so Dequeue gives an empty
    // reference.
    engine::destroy(*m_Coin);
    EXPECT_FALSE(m_Manager->Dequeue(ePoolType::CoinUI));
}

TEST_F(PoolManagerTest, ListPoolCopiesEveryTemplatePerRepetition) {
    ObjectRef rocketA = m_Scene.createObject("Rocket A");
    ObjectRef rocketB = m_Scene.createObject("Rocket B");
    rocketA->setActive(false);
    rocketB->setActive(false);
    PoolConfig rockets;
    rockets.UseList = true;
    // The null entry must be skipped: two usable templates times two repetitions make 4 copies,
    // not 6.
    rockets.TemplateList = {rocketA, nullptr, rocketB};
    rockets.InitialQuantity = 2;
    m_Manager->PoolItemsDefinition[ePoolType::Rocket] = rockets;
    m_Scene.start();
    EXPECT_EQ(Available(ePoolType::Rocket), 4u);
    // The fifth request exceeds the 4 baked copies and makes a list pool grow as well.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(m_Manager->Dequeue(ePoolType::Rocket));
    EXPECT_EQ(Active(ePoolType::Rocket), 5u);
}

TEST_F(PoolManagerTest, BakedSceneIsReusedInsteadOfRebuilt) {
    engine::GameObject& holder = m_Scene.createObject("Pool Holder", &m_Manager->gameObject());
    engine::GameObject& node = m_Scene.createObject("CoinUI", &holder);
    m_Scene.createObject("CoinUI Pool 0", &node).setActive(false);
    m_Scene.createObject("CoinUI Pool 1", &node).setActive(false);
    // The holder and its two coins are built by hand and assigned before the start, as in a scene
    // saved with its pool already baked.
    m_Manager->PoolHolder = holder;
    // Five are asked for, yet the two existing children are taken as they are and the pool is not
    // topped up.
    StartWith(5);
    EXPECT_EQ(m_Manager->PoolHolder.get(), &holder);
    EXPECT_EQ(Available(ePoolType::CoinUI), 2u);
    EXPECT_EQ(node.transform().childCount(), 2u);
}

} // namespace

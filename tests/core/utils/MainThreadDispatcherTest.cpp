/*
 * Checks that work handed to the dispatcher from any thread runs on the thread that drives the
 * scene, during a later frame. Enqueue puts work in a queue that is static, and a dispatcher
 * component in a started scene empties it when frame() is called. The fixture supplies such a
 * scene; the last case has none at first, to show that queued work waits for a dispatcher.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/utils/MainThreadDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using QuarrixSDKSlim::MainThreadDispatcher;

namespace {

class MainThreadDispatcherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::reset();
        m_Scene.createObject("Dispatcher").addComponent<MainThreadDispatcher>();
        m_Scene.start();
    }
    engine::Scene m_Scene;
};

TEST_F(MainThreadDispatcherTest, WorkFromAnotherThreadRunsOnTheNextFrameOnTheMainThread) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> ranOn;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            MainThreadDispatcher::Enqueue([&] { ranOn.push_back(std::this_thread::get_id()); });
    });
    // Joining first means that all three items are queued before the checks. The worker only
    // queues the lambdas and the main thread runs them, so ranOn needs no lock.
    worker.join();
    EXPECT_TRUE(ranOn.empty());
    m_Scene.frame(0.02);
    ASSERT_EQ(ranOn.size(), 3u);
    for (std::thread::id id : ranOn)
        EXPECT_EQ(id, mainThread);
    EXPECT_EQ(MainThreadDispatcher::PendingCount(), 0u);
}

TEST_F(MainThreadDispatcherTest, WorkQueuedByRunningWorkWaitsForTheFollowingFrame) {
    std::vector<std::string> log;
    MainThreadDispatcher::Enqueue([&] {
        log.push_back("outer");
        MainThreadDispatcher::Enqueue([&] { log.push_back("inner"); });
    });
    m_Scene.frame(0.02);
    EXPECT_EQ(log, std::vector<std::string>{"outer"});
    m_Scene.frame(0.02);
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(MainThreadDispatcherTest, DelayedWorkAndSequencesRunOnTheDispatcher) {
    int delayed = 0;
    int steps = 0;
    // After one frame of 0.05 the delay of 0.08 has not passed; the third frame brings the total
    // to 0.15, well beyond it.
    MainThreadDispatcher::Enqueue([&] { ++delayed; }, 0.08f);
    // The counter is a parameter and not a capture because the lambda is a temporary: captures
    // would die with it at the end of this statement, while parameters live in the coroutine's own
    // frame.
    MainThreadDispatcher::Enqueue([](int& counter) -> engine::Coroutine {
        ++counter;
        co_await engine::nextFrame();
        ++counter;
    }(steps));
    m_Scene.frame(0.05);
    EXPECT_EQ(delayed, 0);
    EXPECT_EQ(steps, 1);
    m_Scene.frame(0.05);
    m_Scene.frame(0.05);
    EXPECT_EQ(delayed, 1);
    EXPECT_EQ(steps, 2);
}

TEST(MainThreadDispatcherInstance, MissingDispatcherIsReportedAndQueuedWorkWaits) {
    EXPECT_FALSE(MainThreadDispatcher::Exists());
    EXPECT_THROW(MainThreadDispatcher::Instance(), std::logic_error);
    bool ran = false;
    // Queued before any dispatcher exists; the item must be kept and run by the one created next.
    MainThreadDispatcher::Enqueue([&] { ran = true; });
    engine::Scene scene;
    scene.createObject("Dispatcher").addComponent<MainThreadDispatcher>();
    scene.start();
    EXPECT_TRUE(MainThreadDispatcher::Exists());
    scene.frame(0.02);
    EXPECT_TRUE(ran);
}

} // namespace

/*
 * Checks how an event treats its handlers when they are called, changed during a raise, added from
 * several threads or tied to a component that dies. The tests subscribe closures or members that
 * count or record their calls, raise the event, and then compare the record or the size of the
 * list.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

using engine::Event;

namespace {

struct Listener {
    std::vector<int>* seen;
    int id;
    // The id marks who was called: listener 2 with value 5 records 205.
    void onValue(int v) { seen->push_back(id * 100 + v); }
};

TEST(EventTest, HandlersRunInSubscriptionOrderAndMembersSubscribeOnce) {
    Event<int> e;
    std::vector<int> seen;
    Listener a{&seen, 1}, b{&seen, 2};
    e.subscribe(&a, &Listener::onValue);
    e.subscribe([&](int v) { seen.push_back(v); });
    e.subscribe(&b, &Listener::onValue);
    // The same object and method again adds nothing: 105 shows up once, in its first place, and a
    // single unsubscribe removes it.
    e.subscribe(&a, &Listener::onValue);
    e.raise(5);
    EXPECT_EQ(seen, (std::vector<int>{105, 5, 205}));
    e.unsubscribe(&a, &Listener::onValue);
    seen.clear();
    e.raise(1);
    EXPECT_EQ(seen, (std::vector<int>{1, 201}));
}

TEST(EventTest, HandlerAddedDuringRaiseWaitsForNextRaise) {
    Event<> e;
    int late = 0;
    bool added = false;
    e.subscribe([&] {
        // The flag stops the second raise from adding another handler, so late ends at exactly 1.
        if (!added) {
            added = true;
            e.subscribe([&] { ++late; });
        }
    });
    e.raise();
    EXPECT_EQ(late, 0);
    e.raise();
    EXPECT_EQ(late, 1);
}

TEST(EventTest, HandlerRemovedDuringRaiseIsNotCalledAfterwards) {
    Event<> e;
    int second = 0;
    Event<>::Token token = 0;
    // Captures token by reference, because its value is set only by the next subscribe; when the
    // event is raised it names the second handler.
    e.subscribe([&] { e.unsubscribe(token); });
    token = e.subscribe([&] { ++second; });
    e.raise();
    EXPECT_EQ(second, 0);
    EXPECT_EQ(e.size(), 1u);
}

TEST(EventTest, ThreadsSubscribingAtOnceLoseNoHandlerAndShareNoToken) {
    Event<> e;
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    std::vector<std::vector<Event<>::Token>> tokens(kThreads);
    std::atomic<int> calls{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Each thread appends only to its own list, and the outer vector has its full size
            // beforehand, so the event is what the threads contend for.
            for (int i = 0; i < kEach; ++i) tokens[t].push_back(e.subscribe([&] { ++calls; }));
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(e.size(), std::size_t(kThreads * kEach));
    std::set<Event<>::Token> unique;
    for (const auto& list : tokens) unique.insert(list.begin(), list.end());
    // A set drops duplicates, so 4 * 500 = 2000 entries mean that no two tokens were equal.
    EXPECT_EQ(unique.size(), std::size_t(kThreads * kEach));
    e.raise();
    EXPECT_EQ(calls.load(), kThreads * kEach);
}

struct Subscriber : engine::Behaviour {
    Event<int>* event = nullptr;
    int* calls = nullptr;
    void subscribeBoth() {
        // Covers both ways to tie a handler to a component: object with method, and owner with
        // closure.
        event->subscribe(this, &Subscriber::onValue);
        event->subscribe(*this, [this](int) { ++*calls; });
    }
    void onValue(int) { ++*calls; }
};

// A component destroyed without unsubscribing is never called, and its handlers leave the list.
TEST(EventTest, DestroyedSubscriberIsNeverCalled) {
    Event<int> e;
    int calls = 0;
    engine::Scene scene;
    auto& subscriber = scene.createObject("listener").addComponent<Subscriber>();
    subscriber.event = &e;
    subscriber.calls = &calls;
    subscriber.subscribeBoth();
    e.raise(1);
    EXPECT_EQ(calls, 2);
    engine::destroy(subscriber.gameObject());
    scene.frame(0.02); // frees it
    e.raise(2);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(e.size(), 0u);
}

} // namespace

#include <gtest/gtest.h>

#include "engine/core/Event.h"

using engine::Event;

namespace {

struct Listener {
    std::vector<int>* seen;
    int id;
    void onValue(int v) { seen->push_back(id * 100 + v); }
};

TEST(EventTest, HandlersRunInSubscriptionOrderAndMembersSubscribeOnce) {
    Event<int> e;
    std::vector<int> seen;
    Listener a{&seen, 1}, b{&seen, 2};
    e.subscribe(&a, &Listener::onValue);
    e.subscribe([&](int v) { seen.push_back(v); });
    e.subscribe(&b, &Listener::onValue);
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
    e.subscribe([&] { e.unsubscribe(token); });
    token = e.subscribe([&] { ++second; });
    e.raise();
    EXPECT_EQ(second, 0);
    EXPECT_EQ(e.size(), 1u);
}

} // namespace

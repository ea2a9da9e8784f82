// Subscribers of an event, and changes to them made while it is raised.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/Event.h"

namespace {

// Checks the order in which an event calls its subscribers, and what happens when they subscribe
// or unsubscribe from inside a call. Each subscriber appends to a list, which is compared after
// every Raise.
TEST(EventTest, SubscribersAreCalledInSubscriptionOrderWithTheArguments) {
    engine::Event<const std::string&, int> event;
    std::vector<std::string> calls;
    event.Subscribe([&](const std::string& s, int n) { calls.push_back("a:" + s + std::to_string(n)); });
    const auto b =
        event.Subscribe([&](const std::string& s, int n) { calls.push_back("b:" + s + std::to_string(n)); });
    event.Raise("x", 1);
    event.Unsubscribe(b);
    event.Raise("y", 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:x1", "b:x1", "a:y2"}));
    EXPECT_EQ(event.Count(), 1u);
}

TEST(EventTest, ChangesMadeWhileRaisingApplyFromTheNextSubscriberOn) {
    engine::Event<> event;
    std::vector<std::string> calls;
    std::uint64_t second = 0;
    event.Subscribe([&] {
        calls.push_back("first");
        // Captured by reference, as the id is assigned only after this lambda is subscribed. It is
        // set by the time of the first Raise.
        event.Unsubscribe(second);
        event.Subscribe([&] { calls.push_back("late"); });
    });
    second = event.Subscribe([&] { calls.push_back("second"); });
    const auto self = event.Subscribe([&] { calls.push_back("third"); });
    event.Subscribe([&] {
        calls.push_back("fourth");
        // "third" has already run in this round, so its removal shows only in the next.
        event.Unsubscribe(self);
    });

    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "fourth"}));
    calls.clear();
    event.Raise();
    // The second round subscribes another "late", but additions wait for the next Raise, so only
    // the one from the first round is called.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "fourth", "late"}));
}

}  // namespace

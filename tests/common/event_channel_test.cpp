/*
 * Pins down the rules of EventChannel: the order of listeners, what happens to destroyed ones, and
 * when changes made during a raise take effect. The listeners append a label and the raised value
 * to the shared list calls, so comparing that list checks who ran, in what order and with which
 * value. SetUp empties it, since it outlives the single test.
 */
#include "common/EventChannel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "support/Harness.h"

using namespace engine;

namespace {

std::vector<std::string> calls;

struct Listener : Component {
    std::string label;
    void OnValue(int v) { calls.push_back(label + ":" + std::to_string(v)); }
    void Other(int v) { calls.push_back(label + "-other:" + std::to_string(v)); }
};

// Not a Component, so it shows that a channel also takes owners the engine knows nothing about.
struct PlainListener {
    void OnValue(int v) { calls.push_back("plain:" + std::to_string(v)); }
};

struct EventChannelTest : ::testing::Test {
    testing_support::Harness harness;
    EventChannel<int> channel;
    void SetUp() override { calls.clear(); }
    Listener& Make(const std::string& label) {
        auto& l = GameObject::Create(label).AddComponent<Listener>();
        l.label = label;
        return l;
    }
};

TEST_F(EventChannelTest, ListenersRunInSubscriptionOrderAndDestroyedOnesAreSkipped) {
    auto& a = Make("a");
    auto& b = Make("b");
    PlainListener plain;
    // Subscribed in another order than created, so that the expected result can only come from the
    // order of subscription. Then b is destroyed without being removed, and the raise has to pass
    // over it.
    channel.Add(&b, &Listener::OnValue);
    channel.Add(&plain, &PlainListener::OnValue);
    channel.Add(&a, &Listener::OnValue);
    DestroyImmediate(b.gameObject());
    channel.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"plain:1", "a:1"}));
}

TEST_F(EventChannelTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    auto& a = Make("a");
    auto& b = Make("b");
    auto& late = Make("late");
    // This listener runs first and changes the list behind itself. In the first raise b is still
    // called and late is not; in the second it is the other way round. The lambda also runs again
    // in the second raise and adds late once more, but that addition too counts only from the next
    // raise, so late:2 appears once.
    channel.Add([&](int) {
        channel.Remove(&b, &Listener::OnValue);
        channel.Add(&late, &Listener::OnValue);
    });
    channel.Add(&a, &Listener::OnValue);
    channel.Add(&b, &Listener::OnValue);
    channel.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "b:1"}));
    calls.clear();
    channel.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:2", "late:2"}));
}

TEST_F(EventChannelTest, RemoveNeedsTheSameOwnerAndMember) {
    auto& a = Make("a");
    auto& b = Make("b");
    channel.Add(&a, &Listener::OnValue);
    channel.Add(&a, &Listener::Other);
    channel.Add(&b, &Listener::OnValue);
    // Only the pair of a and OnValue goes: a keeps Other, and b keeps its own OnValue.
    channel.Remove(&a, &Listener::OnValue);
    channel.Remove(&b, &Listener::Other);  // never added: nothing happens
    channel.Raise(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a-other:3", "b:3"}));

    channel.Renew();
    channel.Raise(4);
    // The list was not cleared, so the 2 entries are those of the raise before; Renew has dropped
    // all listeners and the value 4 reaches nobody.
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_TRUE(channel.IsEmpty());
}

}  // namespace

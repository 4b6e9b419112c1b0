/*
 * Pins the order and the timing of event delivery. Listeners append to a log vector owned by the
 * test, so one comparison checks who was called, in what order and with which value. Subscriptions
 * are matched by object and method together, and the handlers that change the event do so in the
 * middle of a raise.
 */
#include "engine/core/Multicast.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Log, Event and Other are borrowed pointers to the test's locals. Event and Other may stay null
// unless RemoveOther or AddSelf is the subscribed handler, as those two follow them.
struct Listener {
    std::vector<std::string>* Log;
    std::string Id;
    Multicast<int>* Event = nullptr;
    Listener* Other = nullptr;

    void OnValue(int v) { Log->push_back(Id + std::to_string(v)); }
    void RemoveOther(int) {
        Log->push_back(Id + "-removes");
        Event->Unsubscribe(Other, &Listener::OnValue);
    }
    void AddSelf(int) {
        Log->push_back(Id + "-adds");
        Event->Subscribe(this, &Listener::OnValue);
    }
    void Throw(int) { throw std::runtime_error("handler failed"); }
};

struct Base {
    std::vector<std::string>* Log;
    virtual ~Base() = default;
    virtual void Changed() { Log->push_back("base"); }
};
struct Derived : Base {
    void Changed() override { Log->push_back("derived"); }
};

TEST(Multicast, RaiseCallsInSubscriptionOrder) {
    std::vector<std::string> log;
    Multicast<int> e;
    Listener a{&log, "a"}, b{&log, "b"};
    e.Subscribe(&a, &Listener::OnValue);
    e.Subscribe(&b, &Listener::OnValue);
    e.Subscribe(&a, &Listener::OnValue);
    e.Raise(1);
    // The same pair subscribed twice is called twice, in its own places in the order.
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a1"}));
}

TEST(Multicast, UnsubscribeRemovesTheMostRecentEqualSubscription) {
    std::vector<std::string> log;
    Multicast<int> e;
    Listener a{&log, "a"}, b{&log, "b"};
    e.Subscribe(&a, &Listener::OnValue);
    e.Subscribe(&b, &Listener::OnValue);
    e.Subscribe(&a, &Listener::OnValue);
    e.Unsubscribe(&a, &Listener::OnValue);
    e.Unsubscribe(&b, &Listener::RemoveOther); // not subscribed: no change
    e.Raise(2);
    // The list a, b, a loses its last entry. Had the first one gone, the log would read b2, a2.
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "b2"}));
}

TEST(Multicast, ChangesDuringARaiseCountFromTheNextRaise) {
    std::vector<std::string> log;
    Multicast<int> e;
    Listener b{&log, "b"};
    Listener remover{&log, "r", &e, &b};
    Listener adder{&log, "n", &e};
    e.Subscribe(&remover, &Listener::RemoveOther);
    e.Subscribe(&adder, &Listener::AddSelf);
    e.Subscribe(&b, &Listener::OnValue);
    e.Raise(3);
    // b is called though it was removed before its turn, and the new n entry is not called yet.
    EXPECT_EQ(log, (std::vector<std::string>{"r-removes", "n-adds", "b3"}));
    log.clear();
    // Without this, AddSelf would run again and log "n-adds" in the next raise.
    e.Unsubscribe(&adder, &Listener::AddSelf);
    e.Raise(4);
    // The remover finds b already gone, which changes nothing; n4 comes from the subscription made
    // during the raise of 3.
    EXPECT_EQ(log, (std::vector<std::string>{"r-removes", "n4"}));
}

TEST(Multicast, AThrowingHandlerEndsTheRaiseAndReachesTheRaiser) {
    std::vector<std::string> log;
    Multicast<int> e;
    Listener a{&log, "a"}, b{&log, "b"};
    e.Subscribe(&a, &Listener::OnValue);
    e.Subscribe(&a, &Listener::Throw);
    e.Subscribe(&b, &Listener::OnValue);
    EXPECT_THROW(e.Raise(5), std::runtime_error);
    // a ran before the throw, and b, next in line, was not reached.
    EXPECT_EQ(log, (std::vector<std::string>{"a5"}));
}

TEST(Multicast, VirtualMethodCallsTheOverride) {
    std::vector<std::string> log;
    Multicast<> e;
    Derived d;
    d.Log = &log;
    // A pointer to a virtual member is resolved on the object at the call, so the override runs
    // though the subscription names Base.
    e.Subscribe(static_cast<Base*>(&d), &Base::Changed);
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"derived"}));
    e.Unsubscribe(static_cast<Base*>(&d), &Base::Changed);
    EXPECT_FALSE(e.HasSubscribers());
}

} // namespace

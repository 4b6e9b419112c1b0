/*
 * Pins how the two coin events call, add and remove handlers, which the buttons, counters and
 * wallet of the idle kit build on. Listeners subscribe with an object and a member function, and
 * each call adds a number to a journal, so its contents show how many calls were made and in what
 * order. The events are static while the listeners are locals of a test, so the fixture clears
 * both events before and after each test and no handler is left pointing at a dead listener.
 */
#include "game/idle_kit/IdleEvents.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

class CoinEventsTest : public ::testing::Test {
protected:
    CoinEventsTest() { Clear(); }
    ~CoinEventsTest() override { Clear(); }
    static void Clear() {
        IdleEvents::Meta::OnCoinsChanged.Clear();
        IdleEvents::Meta::OnCoinsPicked.Clear();
    }
};

// A handler object with the behaviours the tests need; each call is written to a shared journal.
struct Listener {
    // Borrowed from the test, which declares it before its listeners so that it outlives them.
    std::vector<int>* Journal = nullptr;
    int Id = 0;
    Listener* Other = nullptr; // subscribed or unsubscribed by OnChangedToggleOther
    bool Throw = false;

    void OnChanged() {
        // Written before the throw, so that a failing call still shows in the journal.
        Journal->push_back(Id);
        if (Throw)
            throw std::runtime_error("handler failed");
    }
    void OnChangedUnsubscribeSelf() {
        Journal->push_back(Id);
        IdleEvents::Meta::OnCoinsChanged.Unsubscribe(this, &Listener::OnChangedUnsubscribeSelf);
    }
    void OnChangedToggleOther() {
        Journal->push_back(Id);
        IdleEvents::Meta::OnCoinsChanged.Unsubscribe(Other, &Listener::OnChanged);
        // Adds OnChanged, not this handler again, so the toggler then holds two different
        // subscriptions.
        IdleEvents::Meta::OnCoinsChanged.Subscribe(this, &Listener::OnChanged);
    }
    // Writes the amount and not Id, so the journal tells how often each delta arrived but not
    // which listener got it.
    void OnPicked(std::int32_t amount) { Journal->push_back(amount); }
};

TEST_F(CoinEventsTest, BothEventsStartEmptyAndAnEmptyRaiseCallsNothing) {
    EXPECT_FALSE(IdleEvents::Meta::OnCoinsChanged.HasSubscribers());
    EXPECT_FALSE(IdleEvents::Meta::OnCoinsPicked.HasSubscribers());
    // Raising with no handlers must do nothing, although Wallet and TestButton ask HasSubscribers
    // first.
    IdleEvents::Meta::OnCoinsChanged.Raise();
    IdleEvents::Meta::OnCoinsPicked.Raise(-5);
}

TEST_F(CoinEventsTest, PickedCarriesTheSignedDeltaToEveryHandlerInOrder) {
    std::vector<int> journal;
    Listener a{&journal, 1}, b{&journal, 2};
    IdleEvents::Meta::OnCoinsPicked.Subscribe(&a, &Listener::OnPicked);
    IdleEvents::Meta::OnCoinsPicked.Subscribe(&b, &Listener::OnPicked);
    IdleEvents::Meta::OnCoinsPicked.Raise(-120);
    IdleEvents::Meta::OnCoinsPicked.Raise(15);
    EXPECT_EQ(journal, (std::vector<int>{-120, -120, 15, 15}));
    IdleEvents::Meta::OnCoinsPicked.Unsubscribe(&a, &Listener::OnPicked);
    IdleEvents::Meta::OnCoinsPicked.Raise(7);
    EXPECT_EQ(journal.back(), 7);
    EXPECT_EQ(IdleEvents::Meta::OnCoinsPicked.Count(), 1);
}

TEST_F(CoinEventsTest, ARaiseCallsTheHandlersSubscribedWhenItBegan) {
    std::vector<int> journal;
    Listener self{&journal, 1}, toggler{&journal, 2}, other{&journal, 3};
    toggler.Other = &other;
    IdleEvents::Meta::OnCoinsChanged.Subscribe(&self, &Listener::OnChangedUnsubscribeSelf);
    IdleEvents::Meta::OnCoinsChanged.Subscribe(&toggler, &Listener::OnChangedToggleOther);
    // Subscribed last, so it is removed before its turn comes and is called only because the raise
    // keeps to the handlers it began with.
    IdleEvents::Meta::OnCoinsChanged.Subscribe(&other, &Listener::OnChanged);
    // The first handler unsubscribes itself, the second removes the third and adds itself again: this raise
    // still calls all three, once each.
    IdleEvents::Meta::OnCoinsChanged.Raise();
    EXPECT_EQ(journal, (std::vector<int>{1, 2, 3}));
    journal.clear();
    // Begins with two subscriptions. The toggler adds a third while it runs, which has to wait for
    // a later raise, so 2 is written twice and not three times.
    IdleEvents::Meta::OnCoinsChanged.Raise();
    EXPECT_EQ(journal, (std::vector<int>{2, 2})); // the toggler's two subscriptions; the others are gone
}

TEST_F(CoinEventsTest, AThrowingHandlerEndsTheRaiseAndReachesTheRaiser) {
    std::vector<int> journal;
    Listener a{&journal, 1}, failing{&journal, 2}, c{&journal, 3};
    failing.Throw = true;
    IdleEvents::Meta::OnCoinsChanged.Subscribe(&a, &Listener::OnChanged);
    IdleEvents::Meta::OnCoinsChanged.Subscribe(&failing, &Listener::OnChanged);
    IdleEvents::Meta::OnCoinsChanged.Subscribe(&c, &Listener::OnChanged);
    EXPECT_THROW(IdleEvents::Meta::OnCoinsChanged.Raise(), std::runtime_error);
    // The third listener is missing because the exception leaves Raise before its turn.
    EXPECT_EQ(journal, (std::vector<int>{1, 2}));
}

TEST_F(CoinEventsTest, UnsubscribeRemovesTheLatestEqualSubscriptionOnly) {
    std::vector<int> journal;
    Listener a{&journal, 1}, b{&journal, 2};
    IdleEvents::Meta::OnCoinsChanged.Subscribe(&a, &Listener::OnChanged);
    IdleEvents::Meta::OnCoinsChanged.Subscribe(&b, &Listener::OnChanged);
    IdleEvents::Meta::OnCoinsChanged.Subscribe(&a, &Listener::OnChanged);
    // Of a, b, a the last is removed, which leaves the order 1, 2. Removing the first would give
    // 2, 1.
    IdleEvents::Meta::OnCoinsChanged.Unsubscribe(&a, &Listener::OnChanged);
    // The object is subscribed but with another member function, and both have to match, so b
    // stays.
    IdleEvents::Meta::OnCoinsChanged.Unsubscribe(&b, &Listener::OnChangedUnsubscribeSelf); // not subscribed
    IdleEvents::Meta::OnCoinsChanged.Raise();
    EXPECT_EQ(journal, (std::vector<int>{1, 2}));
}

} // namespace

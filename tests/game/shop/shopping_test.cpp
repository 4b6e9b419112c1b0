// The shop's trigger: idle customers become shoppers and walk a path, shoppers pay once per life after a
// short wait and leave with an item; what a late payment does when its customer or its scene has moved on.
#include "tests/game/crowd/CrowdEvents.h"
#include "tests/game/shop/ShopScene.h"

#include "engine/serialization/Content.h"

#include <algorithm>
#include <map>
#include <set>

using namespace shoptest;
using crowdtest::CrowdListener;
using crowdtest::Listen;
using engine::LogLevel;

namespace {

/// Records the money after each OnCoinsChanged: the differences are the payments.
struct Payments {
    // Static because the handler is a plain function with no object to write to. The list
    // therefore outlives a single test, and the fixture clears it before subscribing.
    static inline std::vector<int> Seen;
    // Stores the balance after the change, not the amount paid; Deltas turns the balances back
    // into amounts.
    static void Changed() { Seen.push_back(GameEnvironment::Data.CurrentMoney); }
    /// The deltas, starting from `from`.
    static std::vector<int> Deltas(int from = 0) {
        // With Seen {7, 19} and from 0 the result is {7, 12}: `from` moves along to the balance
        // just read. A caller that clears Seen between rounds must pass the balance it had
        // reached, or the first delta contains all earlier payments.
        std::vector<int> deltas;
        for (int money : Seen) {
            deltas.push_back(money - from);
            from = money;
        }
        return deltas;
    }
};

// Builds on ShopTest and records payments from construction on, so a payment made at any later
// point of a test is in Payments::Seen.
class ShoppingTest : public ShopTest {
protected:
    ShoppingTest() {
        // Must come before the tests read Seen: balances left by an earlier test in the same
        // process would be counted as payments of this one.
        Payments::Seen.clear();
        IdleEvents::Meta::OnCoinsChanged.Subscribe(&Payments::Changed);
    }
    /// Steps until `done` holds, at most `seconds`.
    bool StepUntil(const std::function<bool()>& done, float seconds = 10) {
        // The condition is checked before each frame, so one that already holds costs no frame.
        // The default of 10 seconds gives at most 600 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i)
            StepFrames(1);
        // Asked once more because the last permitted frame may be the one that fulfilled it.
        return done();
    }
    // The exact text expected to float up for a payment; a reward of 7 gives
    // "<size=150%>+7$</size>".
    static std::string RewardText(int reward) { return "<size=150%>+" + std::to_string(reward) + "$</size>"; }
    // Recognises an item by the name of an instantiated copy. Null is accepted and is no item, so
    // the result of Carried can be passed straight in.
    static bool IsItem(const GameObject* o) {
        return o != nullptr &&
               (o->Name() == "Box(Clone)" || o->Name() == "Ball(Clone)" || o->Name() == "Can(Clone)");
    }
    /// Items anywhere in the active scene.
    int ItemsInScene() {
        int count = 0;
        // A std::function rather than a plain lambda, because the visitor calls itself for the
        // children. Objects already marked as destroyed but still in the tree are left out, while
        // inactive ones count.
        std::function<void(const GameObject&)> visit = [&](const GameObject& o) {
            count += IsItem(&o) && !o.IsDestroyed();
            for (const auto& child : o.Children())
                visit(*child);
        };
        for (const auto& root : GetEngine().Scenes().ActiveScene().Roots())
            visit(*root);
        return count;
    }
};

TEST_F(ShoppingTest, AnIdleCustomerIsAnnouncedFirstThenShopsAlongOneOfThePaths) {
    ShopLevel();
    std::vector<CrowdState> stateWhenAnnounced;
    CrowdListener& listener = Listen(Shop::OnCrowdShopping);
    // The state has to be taken inside the callback: by the end of the frame the customer is
    // already Shopping, and the order of announcement and change could no longer be seen.
    listener.Then = [&](Crowd& c) { stateWhenAnnounced.push_back(c.State()); };
    Crowd& c = Spawn(ShopDoor);
    StepFrames(1);
    ASSERT_EQ(listener.Seen.size(), 1u);
    EXPECT_EQ(listener.Seen[0].Get(), &c);
    EXPECT_EQ(stateWhenAnnounced[0], CrowdState::Idle);
    EXPECT_EQ(c.State(), CrowdState::Shopping);
    const Vector3 heading = Agent(c).Destination();
    EXPECT_TRUE(heading == InsideLeft || heading == InsideRight) << heading.x << " " << heading.z;
    EXPECT_EQ(Look(c), crowdtest::SelectedColour);
}

TEST_F(ShoppingTest, BothPathsAreChosen) {
    // The two paths differ in the x of their first target, so the set holds two values once both
    // have been seen.
    std::set<float> sides;
    // The choice is random, hence repeated levels until both sides turn up. Were both equally
    // likely, 20 attempts on one side would happen about once in 500,000 runs.
    for (int i = 0; i < 20 && sides.size() < 2; ++i) {
        ShopLevel();
        Crowd& c = Spawn(ShopDoor);
        StepFrames(1);
        sides.insert(Agent(c).Destination().x);
    }
    EXPECT_EQ(sides, (std::set<float>{InsideLeft.x, InsideRight.x}));
}

TEST_F(ShoppingTest, AShopperPaysOnItsWayBackAndLeavesCarryingAnItem) {
    ShopLevel();
    // Starts the total at 40 while the current money stays at zero, which shows that the reward is
    // added to the total and does not replace it.
    GameEnvironment::Data.TotalMoney = 40;
    Crowd& c = Spawn(ShopDoor);
    ASSERT_TRUE(StepUntil([&] { return c.State() == CrowdState::Exiting; }));

    ASSERT_EQ(Payments::Seen.size(), 1u);
    // The balance started at zero, so the first recorded balance is the reward itself.
    const int reward = Payments::Seen[0];
    EXPECT_GE(reward, 5);
    EXPECT_LT(reward, 15);
    EXPECT_EQ(GameEnvironment::Data.TotalMoney, 40 + reward);
    EXPECT_EQ(Money->GetText(), std::to_string(reward));
    EXPECT_EQ(FloatingTexts(), std::vector<std::string>{RewardText(reward)});
    EXPECT_EQ(*ItemBought.Plays, 1);
    EXPECT_EQ(*MoneyChanged.Plays, 1);

    GameObject* item = Carried(c);
    ASSERT_TRUE(IsItem(item));
    EXPECT_EQ(item->GetTransform().LocalScale(), (Vector3{1.2f, 1.2f, 1.2f}));
    // Created with the template's own rotation (a quarter of a right angle about y), kept when picked up.
    const engine::Quaternion expected = engine::Quaternion::Euler(0, 45, 0);
    EXPECT_LT(engine::Quaternion::Angle(item->GetTransform().Rotation(), expected), 0.01f);

    // On to the exit behind the shop, and back to the pool.
    ASSERT_TRUE(StepUntil([&] { return !c.GetGameObject().ActiveSelf(); }));
    EXPECT_EQ(engine::Pool::Get().FreeCount(CustomerTemplate()), 1);
    // Still one payment after the rest of the walk to the exit.
    EXPECT_EQ(Payments::Seen.size(), 1u);
}

TEST_F(ShoppingTest, RewardsRangeFromTheLowerBoundUpToButNotIncludingTheUpperOne) {
    ShopSettings settings;
    settings.MinMoneyReward = 10;
    settings.MaxMoneyReward = 20;
    ShopLevel(settings);
    std::map<int, int> counts;
    // The balance reached by the previous batch. It goes together with clearing Seen: with a
    // balance of 250 before a batch, recorded values 262 and 277 count as rewards 12 and 15.
    int before = 0;
    for (int batch = 0; batch < 10; ++batch) {
        std::vector<Crowd*> shoppers;
        for (int i = 0; i < 20; ++i) {
            shoppers.push_back(&Shopper());
            IntoTrigger(*shoppers.back());
        }
        // Longer than the longest wait of 1.2 seconds, so the whole batch has paid before the
        // rewards are counted.
        StepSeconds(1.3f);
        for (int delta : Payments::Deltas(before))
            ++counts[delta];
        before = GameEnvironment::Data.CurrentMoney;
        Payments::Seen.clear();
        // Through the exit, so that each can pay again in its next life.
        for (Crowd* c : shoppers)
            c->GetTransform().SetPosition(ExitPoint);
        // The exit needs a frame to notice the customers; without it they would not be back in the
        // pool for the next batch.
        StepFrames(1);
    }
    int total = 0;
    for (auto [reward, count] : counts)
        total += count;
    // Ten batches of twenty shoppers, one payment each: a missing or doubled payment shows here.
    EXPECT_EQ(total, 200);
    EXPECT_EQ(counts.begin()->first, 10);
    EXPECT_EQ(counts.rbegin()->first, 19); // never 20
    // All ten values from 10 to 19 occurred. With even odds, 200 draws miss a given value with a
    // chance below one in a billion.
    EXPECT_EQ(counts.size(), 10u);
}

TEST_F(ShoppingTest, TheWaitIsHalfASecondToOnePointTwoSeconds) {
    ShopLevel();
    std::vector<float> waits;
    for (int i = 0; i < 30; ++i) {
        Crowd& c = Shopper();
        IntoTrigger(c);
        StepFrames(1); // the contact
        // Read after the frame of the contact, so the measurement begins when the wait does and
        // not when the customer is moved.
        const double start = GetEngine().GetTime().Time;
        ASSERT_TRUE(StepUntil([&] { return c.State() == CrowdState::Exiting; }, 2));
        waits.push_back(static_cast<float>(GetEngine().GetTime().Time - start));
        // Sends the customer out through the exit so that its object can pay again in the next
        // round.
        c.GetTransform().SetPosition(ExitPoint);
        StepFrames(1);
    }
    EXPECT_GE(*std::ranges::min_element(waits), 0.5f - 1e-4f);
    // The state is looked at after whole frames, so a wait of 1.2 seconds may be noticed up to one
    // frame late; the limit is about 1.217 seconds.
    EXPECT_LE(*std::ranges::max_element(waits), 1.2f + 1.0f / 60 + 1e-4f);
    // A fixed wait within the bounds would pass the two checks above; the spread shows that it
    // varies.
    EXPECT_GT(*std::ranges::max_element(waits) - *std::ranges::min_element(waits), 0.3f);
}

TEST_F(ShoppingTest, AShopperThatEntersTwiceDuringOneWaitPaysOnce) {
    ShopLevel();
    Crowd& c = Shopper();
    IntoTrigger(c);
    StepFrames(1);
    OutOfTrigger(c);
    // A frame between the moves lets the trigger see the customer leave. Moved out and back within
    // one frame, it would never have left and there would be no second entry.
    StepFrames(1);
    IntoTrigger(c);
    StepFrames(1);
    StepSeconds(1.3f);
    EXPECT_EQ(Payments::Seen.size(), 1u);
    EXPECT_EQ(*ItemBought.Plays, 1);
    EXPECT_EQ(FloatingTexts().size(), 1u);
    StepSeconds(1);
    // Paid in this life: further contacts of the same life pay nothing either.
    c.SetState(CrowdState::Shopping);
    // The state was set back to Shopping by hand because an exiting customer is ignored by the
    // trigger anyway. What stops the payment now is the shop's record that this life has paid.
    OutOfTrigger(c);
    StepFrames(1);
    IntoTrigger(c);
    StepSeconds(2);
    EXPECT_EQ(Payments::Seen.size(), 1u);
}

TEST_F(ShoppingTest, ACustomerPaysAgainInALaterLifeOnceTheExitHasAnnouncedIt) {
    ShopLevel();
    Crowd& c = Shopper();
    IntoTrigger(c);
    StepSeconds(1.5f);
    ASSERT_EQ(Payments::Seen.size(), 1u);
    // Passing the exit raises the announcement on which the shop forgets that this customer has
    // paid.
    c.GetTransform().SetPosition(ExitPoint);
    StepFrames(1);
    ASSERT_FALSE(c.GetGameObject().ActiveSelf());

    Crowd& again = Shopper();
    ASSERT_EQ(&again, &c); // the same object, a new life
    // The item bought in the earlier life is gone before the new one begins to shop.
    EXPECT_EQ(Carried(again), nullptr);
    IntoTrigger(again);
    StepSeconds(1.5f);
    EXPECT_EQ(Payments::Seen.size(), 2u);
    EXPECT_EQ(again.State(), CrowdState::Exiting);
}

TEST_F(ShoppingTest, ACustomerRecycledWithoutPassingTheExitStaysListedAndCannotPayAgain) {
    ShopLevel();
    Crowd& c = Shopper();
    IntoTrigger(c);
    StepSeconds(1.5f);
    engine::Pool::Despawn(c.GetGameObject()); // no announcement: the shop still counts it as paid
    Crowd& again = Shopper();
    ASSERT_EQ(&again, &c);
    IntoTrigger(again);
    StepSeconds(1.5f);
    EXPECT_EQ(Payments::Seen.size(), 1u);
    // Without a payment there is no move to Exiting either, so the customer stays a shopper.
    EXPECT_EQ(again.State(), CrowdState::Shopping);
}

TEST_F(ShoppingTest, TwoShoppersArrivingTogetherGetTheirOwnVisitWaitAndReward) {
    ShopLevel();
    Crowd& a = Shopper();
    Crowd& b = Shopper(ShopDoor + Vector3{1, 0, -4});
    IntoTrigger(a);
    IntoTrigger(b);
    // Puts b half a unit beside the door before a frame runs, so both enter in the same frame
    // without standing on one spot.
    b.GetTransform().SetPosition(ShopDoor + Vector3{0.5f, 0, 0});
    StepSeconds(1.5f);
    EXPECT_EQ(Payments::Seen.size(), 2u);
    EXPECT_EQ(a.State(), CrowdState::Exiting);
    EXPECT_EQ(b.State(), CrowdState::Exiting);
    ASSERT_TRUE(IsItem(Carried(a)));
    ASSERT_TRUE(IsItem(Carried(b)));
    EXPECT_NE(Carried(a), Carried(b));
    const std::vector<int> rewards = Payments::Deltas();
    // The floating texts are expected in the order of payment. Balances 7 and 19 mean the texts
    // for 7 and then 12.
    std::vector<std::string> expected{RewardText(rewards[0]), RewardText(rewards[1])};
    EXPECT_EQ(FloatingTexts(), expected);
    EXPECT_EQ(*ItemBought.Plays, 2);
}

TEST_F(ShoppingTest, AnExitingCustomerCrossingTheTriggerChangesNothing) {
    ShopLevel();
    CrowdListener& listener = Listen(Shop::OnCrowdShopping);
    Crowd& c = Spawn(ShopDoor + Vector3{0, 0, -4});
    // Set before the customer reaches the trigger; an idle one would be announced and turned into
    // a shopper.
    c.SetState(CrowdState::Exiting);
    IntoTrigger(c);
    StepSeconds(2);
    EXPECT_TRUE(listener.Seen.empty());
    EXPECT_EQ(c.State(), CrowdState::Exiting);
    EXPECT_TRUE(Payments::Seen.empty());
    EXPECT_EQ(Carried(c), nullptr);
}

TEST_F(ShoppingTest, ACustomerWhoseCrowdSitsOnAParentOfTheColliderIsIgnored) {
    ShopLevel();
    CrowdListener& listener = Listen(Shop::OnCrowdShopping);
    Crowd& c = Spawn({0, 0, 0});
    GameObject& reach = GameObject::Create("Reach", &c.GetTransform());
    // The customer stands at the origin, so this local position puts the child's collider right in
    // the shop's trigger while the Crowd itself remains outside it.
    reach.GetTransform().SetLocalPosition(ShopDoor);
    auto& box = reach.AddComponent<engine::BoxCollider>();
    box.Size = {0.5f, 0.5f, 0.5f};
    StepSeconds(1);
    EXPECT_TRUE(listener.Seen.empty());
    EXPECT_EQ(c.State(), CrowdState::Idle);
}

TEST_F(ShoppingTest, ACustomerHandedOutAgainDuringTheWaitPaysButItsNewLifeGetsNothing) {
    ShopLevel();
    Crowd& c = Shopper();
    IntoTrigger(c);
    StepFrames(1); // the visit has begun
    c.GetTransform().SetPosition(ExitPoint);
    StepFrames(1); // announced at the exit and back in the pool
    // Takes the object out of the pool before the old visit's wait ends, and places it away from
    // the shop so that the new life has no contact of its own.
    Crowd& again = Spawn({-6, 0, 0});
    ASSERT_EQ(&again, &c);
    StepSeconds(1.5f);
    EXPECT_EQ(Payments::Seen.size(), 1u); // the reward of the old life
    EXPECT_EQ(FloatingTexts().size(), 1u);
    EXPECT_EQ(*ItemBought.Plays, 1);
    EXPECT_EQ(again.State(), CrowdState::Idle);
    EXPECT_EQ(Carried(again), nullptr);
    // Counts the whole scene, since an item created for the old life could also lie loose without
    // being carried.
    EXPECT_EQ(ItemsInScene(), 0);
    EXPECT_EQ(Part(again, "ArmL").LocalScale(), Vector3::One());
}

TEST_F(ShoppingTest, ACustomerBackInThePoolWhenTheWaitEndsTakesTheItemIntoItsRest) {
    ShopLevel();
    Crowd& c = Shopper();
    IntoTrigger(c);
    StepFrames(1);
    c.GetTransform().SetPosition(ExitPoint);
    // Nothing is spawned after this, so the customer is still resting in the pool when the wait
    // ends; that is the difference from the test before.
    StepFrames(1);
    StepSeconds(1.5f);
    EXPECT_EQ(Payments::Seen.size(), 1u);
    EXPECT_EQ(c.State(), CrowdState::Exiting);
    GameObject* item = Carried(c);
    ASSERT_TRUE(IsItem(item));
    // The item hangs on an inactive customer and so is inactive in the hierarchy, out of sight.
    EXPECT_FALSE(item->ActiveInHierarchy());
    // A Ref turns false when its object is destroyed, which a raw pointer could not tell.
    const engine::Ref<GameObject> held(item);
    Crowd& again = Spawn({-6, 0, 0}); // the next life clears it
    ASSERT_EQ(&again, &c);
    StepFrames(1);
    EXPECT_FALSE(held);
    EXPECT_EQ(again.State(), CrowdState::Idle);
}

TEST_F(ShoppingTest, APlacedCustomerThatLeavesTheLevelDuringTheWaitStillPays) {
    Crowd* placed = nullptr;
    // Instantiated directly and not taken from the pool, so the exit destroys this customer where
    // it would hand a pooled one back.
    ShopLevel({}, [&] {
        placed = &engine::Instantiate(CustomerTemplate(), ShopDoor + Vector3{0, 0, -4},
                                      engine::Quaternion::Identity());
    });
    placed->SetState(CrowdState::Shopping);
    IntoTrigger(*placed);
    StepFrames(1);
    // After the exit `placed` points to a destroyed object; from there on the test asks this Ref
    // and leaves the pointer alone.
    const engine::Ref<Crowd> held(*placed);
    placed->GetTransform().SetPosition(ExitPoint);
    StepFrames(2);
    ASSERT_FALSE(held); // destroyed by the exit
    StepSeconds(1.5f);
    EXPECT_EQ(Payments::Seen.size(), 1u);
    EXPECT_EQ(ItemsInScene(), 0);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

TEST_F(ShoppingTest, APaymentPendingAcrossALevelChangeReachesTheGameDataAndTouchesNothingElse) {
    ShopLevel();
    GameEnvironment::Data.TotalMoney = 100;
    Crowd& c = Shopper();
    IntoTrigger(c);
    StepFrames(1);
    // Makes sure the payment is still pending when the scene changes; otherwise the test would
    // show nothing about late payments.
    ASSERT_TRUE(Payments::Seen.empty());
    World.LoadScene("Level 2", [] { GameObject::Create("Ground"); });
    StepSeconds(1.5f);
    ASSERT_EQ(Payments::Seen.size(), 1u); // OnCoinsChanged is raised
    // The current money was zero before, so it equals the reward, while the total has 100 to start
    // from.
    const int reward = GameEnvironment::Data.CurrentMoney;
    EXPECT_GE(reward, 5);
    EXPECT_LT(reward, 15);
    EXPECT_EQ(GameEnvironment::Data.TotalMoney, 100 + reward);
    EXPECT_EQ(*MoneyChanged.Plays, 0);
    EXPECT_EQ(*ItemBought.Plays, 0);
    EXPECT_EQ(ItemsInScene(), 0);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
    // The single root is "Ground": the late payment left no floating text or item in the new
    // scene.
    EXPECT_EQ(GetEngine().Scenes().ActiveScene().Roots().size(), 1u);
}

TEST_F(ShoppingTest, APaymentPendingAcrossALevelChangeShowsOnTheNextLevelsMoneyLabel) {
    ShopLevel();
    GameEnvironment::Data.CurrentMoney = 40;
    Crowd& c = Shopper();
    IntoTrigger(c);
    StepFrames(1);
    ASSERT_TRUE(Payments::Seen.empty());
    Level([&] { BuildShop(); }); // the next level, with a shop and a label of its own
    StepFrames(1);
    // The new label shows the balance from the game data before the pending payment arrives, so
    // the later change of text comes from that payment.
    EXPECT_EQ(Money->GetText(), "40");
    ASSERT_TRUE(StepUntil([] { return !Payments::Seen.empty(); }, 2));
    EXPECT_GT(GameEnvironment::Data.CurrentMoney, 40);
    EXPECT_EQ(Money->GetText(), std::to_string(GameEnvironment::Data.CurrentMoney));
    EXPECT_EQ(*MoneyChanged.Plays, 0); // the old shop's payment: the new one only shows it
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

TEST_F(ShoppingTest, MissingShopDataIsReportedOnceAtCreationNamingTheSceneAndTheField) {
    struct Case {
        const char* Name;
        ShopSettings Settings;
        const char* Field;
    };
    ShopSettings noPaths;
    noPaths.WithPaths = false;
    ShopSettings noItems;
    noItems.WithItems = false;
    ShopSettings equal;
    // Equal and reversed bounds both leave no range to draw from, and both are reported under the
    // name of the lower bound.
    equal.MinMoneyReward = equal.MaxMoneyReward = 7;
    ShopSettings reversed;
    reversed.MinMoneyReward = 9;
    reversed.MaxMoneyReward = 3;
    const Case cases[] = {{"no paths", noPaths, "Paths"},
                          {"no items", noItems, "ItemsToPick"},
                          {"equal bounds", equal, "MinMoneyReward"},
                          {"reversed bounds", reversed, "MinMoneyReward"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The log keeps growing over the cases, so each one is judged by the increase and not by
        // the total.
        const int before = Logs().Count(LogLevel::Error);
        ShopLevel(c.Settings);
        // Two more frames, so that a report repeated while the shop runs would be counted as well.
        StepFrames(2);
        ASSERT_EQ(Logs().Count(LogLevel::Error), before + 1);
        const std::string& message = Logs().Entries().back().Message;
        EXPECT_NE(message.find("scene 'Level'"), std::string::npos) << message;
        EXPECT_NE(message.find(c.Field), std::string::npos) << message;
    }
    // The counter-check: a shop with complete data adds no error.
    const int before = Logs().Count(LogLevel::Error);
    ShopLevel();
    EXPECT_EQ(Logs().Count(LogLevel::Error), before);
}

TEST_F(ShoppingTest, WithoutPathsAShopperStaysWhereItIs) {
    ShopSettings settings;
    settings.WithPaths = false;
    ShopLevel(settings);
    // Taken after the level is built, because the missing paths are reported at creation. From
    // here on, shopping without them must add no further error.
    const int errors = Logs().Count(LogLevel::Error);
    Crowd& c = Spawn(ShopDoor);
    StepFrames(1);
    EXPECT_EQ(c.State(), CrowdState::Shopping);
    EXPECT_EQ(Agent(c).Destination(), Vector3{}); // never given one
    StepSeconds(2);
    EXPECT_EQ(Logs().Count(LogLevel::Error), errors);
}

TEST_F(ShoppingTest, WithoutItemsAShopperPaysAndLeavesEmptyHanded) {
    ShopSettings settings;
    settings.WithItems = false;
    ShopLevel(settings);
    // The report about the missing items is already in this count; the visit itself must log
    // nothing more.
    const int errors = Logs().Count(LogLevel::Error);
    Crowd& c = Shopper();
    IntoTrigger(c);
    StepSeconds(1.5f);
    EXPECT_EQ(Payments::Seen.size(), 1u);
    EXPECT_EQ(c.State(), CrowdState::Exiting);
    EXPECT_EQ(Carried(c), nullptr);
    EXPECT_EQ(Logs().Count(LogLevel::Error), errors);
}

TEST_F(ShoppingTest, BoundsThatLeaveNoRangePayTheLowerBound) {
    for (auto [min, max] : {std::pair{7, 7}, std::pair{9, 3}}) {
        SCOPED_TRACE(std::to_string(min) + " " + std::to_string(max));
        // The balance has to return to zero for the second pair, because Deltas() below counts
        // from zero.
        GameEnvironment::Data = GameData();
        Payments::Seen.clear();
        ShopSettings settings;
        settings.MinMoneyReward = min;
        settings.MaxMoneyReward = max;
        ShopLevel(settings);
        for (int i = 0; i < 3; ++i) {
            Crowd& c = Shopper();
            IntoTrigger(c);
            StepSeconds(1.5f);
            c.GetTransform().SetPosition(ExitPoint);
            StepFrames(1);
        }
        // For the bounds 9 and 3 the balances are 9, 18 and 27, which gives three payments of 9.
        // Three shoppers show that the amount does not vary.
        EXPECT_EQ(Payments::Deltas(), (std::vector<int>{min, min, min}));
    }
}

// Content that stores the lower bound under its former name is read into it; the current name wins.
TEST_F(ShoppingTest, TheLowerBoundIsReadUnderItsCurrentAndItsFormerName) {
    // Builds a scene with a shop whose bounds are spliced in as JSON text, so the three files
    // differ in nothing but the names and values of the lower bound.
    auto scene = [](const std::string& bounds) {
        return R"({"Objects": [
          {"Name": "Money", "Components": [{"Type": "Text"}]}, {"Name": "Panel"},
          {"Name": "Shop", "Components": [{"Type": "Shop", "Fields": {"MoneyText": "Money", "Buttons": "Panel",
            "MaxMoneyReward": 20, )" +
               bounds + "}}]}]}";
    };
    Files.Write("manifest.json", R"({"Scenes": ["Current", "Former", "Both"]})");
    Files.Write("scenes/Current.json", scene(R"("MinMoneyReward": 11)"));
    Files.Write("scenes/Former.json", scene(R"("MoneyReward": 12)"));
    Files.Write("scenes/Both.json", scene(R"("MoneyReward": 12, "MinMoneyReward": 13)"));
    // Comes after the files are written, so that the manifest read here lists the three scenes
    // loaded by name below.
    engine::Content::Current().LoadManifest();
    for (auto [name, expected] : {std::pair{"Current", 11}, std::pair{"Former", 12}, std::pair{"Both", 13}}) {
        SCOPED_TRACE(name);
        GetEngine().Scenes().LoadSceneNow(name);
        Shop* shop = nullptr;
        for (const auto& root : GetEngine().Scenes().ActiveScene().Roots())
            if (root->Name() == "Shop")
                shop = root->GetComponent<Shop>();
        ASSERT_NE(shop, nullptr);
        // The collector receives the shop's fields through Reflect, each with a pointer to its
        // value, so the loaded bound can be read without access to the member.
        engine::FieldCollector fields;
        shop->Reflect(fields);
        const auto it =
            std::ranges::find_if(fields.Fields, [](const auto& f) { return f.Name == "MinMoneyReward"; });
        ASSERT_NE(it, fields.Fields.end());
        EXPECT_EQ(*std::get<std::int32_t*>(it->Value), expected);
        // The former name is part of the field's description whichever name the content used, so
        // this holds for all three scenes.
        ASSERT_EQ(it->Former.Names().size(), 1u);
        EXPECT_EQ(it->Former.Names()[0], "MoneyReward");
    }
}

} // namespace

/*
 * Drives the base upgrade button through TestButton and the coin counter through TestCounter, by
 * raising clicks and coin events directly and reading the parts and a shared journal. In a
 * purchase the success feedback plays first, then OnCoinsPicked carries the negative price to the
 * wallet, which raises OnCoinsChanged so that the enabled buttons refresh, and only after that
 * does the buyer's level rise. The journal's exact order is therefore what many tests check. The
 * events and the wallet are static, so the fixture resets them around each test.
 */
#include "tests/game/idle_kit/KitScene.h"

#include "engine/render/Sprite.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using engine::LogLevel;

namespace {

class UpgradeButtonTest : public engine::testing::EngineTest {
protected:
    UpgradeButtonTest() {
        Reset();
        World.LoadScene("Kit", [] {});
        Upgrade = std::make_shared<IncrementalUpgradeSO>();
        Upgrade->cost_Base = 100;
        Upgrade->cost_Multiplier = 1.2f; // 120 at level 1, 144 at level 2
        Upgrade->ImageBackgroundColor = {0.2f, 0.4f, 0.8f, 1};
        Upgrade->Sprite = {std::make_shared<engine::Sprite>(engine::Sprite{"Icon", "sprites/icon.png"}),
                           "Icon"};
        // Has to follow Reset, which would remove it. Without it a click would raise the level but
        // take no money.
        IdleEvents::Meta::OnCoinsPicked.Subscribe(&Wallet::Apply);
    }
    ~UpgradeButtonTest() override { Reset(); }
    static void Reset() {
        IdleEvents::Meta::OnCoinsChanged.Clear();
        IdleEvents::Meta::OnCoinsPicked.Clear();
        Wallet::Money = 0;
    }
    // Sets the balance outright and goes around OnCoinsPicked. Tests that need a change nobody
    // hears of assign Wallet::Money themselves.
    static void ChangeMoney(int money) {
        Wallet::Money = money;
        IdleEvents::Meta::OnCoinsChanged.Raise();
    }
    int Count(const std::string& entry) const { return static_cast<int>(std::ranges::count(Log, entry)); }

    std::shared_ptr<IncrementalUpgradeSO> Upgrade;
    // Shared by the buttons, feedback effects and counters of a test, so the order of calls across
    // objects can be seen.
    Journal Log;
};

// MakeButton builds the object inactive and activates it last, so the set-up finds its fields
// filled. The label already reads 100 times 1.2 when OnEnable begins.
TEST_F(UpgradeButtonTest, SetUpDressesTheButtonAndPricesTheCurrentLevelBeforeTheFirstRefresh) {
    ButtonParts b = MakeButton("Cars", Upgrade, &Log);
    EXPECT_EQ(b.Component->LabelAtFirstEnable, "120"); // not cost_Base
    EXPECT_EQ(b.Icon->GetSprite(), Upgrade->Sprite.Shared());
    EXPECT_EQ(b.Background->GetColor(), Upgrade->ImageBackgroundColor);
    EXPECT_EQ(b.Component->DefaultColor(), (engine::Color{0.9f, 0.8f, 0.1f, 1})); // taken before repainting
    EXPECT_EQ(b.LevelLabel->GetText(), "Lvl 1"); // the subclass's visuals ran in the set-up
    // The first visuals come from the set-up and the second from the refresh inside OnEnable.
    EXPECT_EQ(Log, (Journal{"Cars: visuals 1", "Cars: enable", "Cars: visuals 1"}));
    EXPECT_EQ(b.Click->OnClick().Count(), 1);
}

TEST_F(UpgradeButtonTest, EnablingRefreshesAtOnceWithoutAMoneyChange) {
    Wallet::Money = 500;
    ButtonParts b = MakeButton("Cars", Upgrade, &Log);
    EXPECT_TRUE(b.Effects->ActiveSelf());
    EXPECT_TRUE(b.Indicator->ActiveSelf());
    EXPECT_TRUE(b.Shiny->ActiveSelf());

    // One coin short of the price of 120. With no event raised, only the refresh on enabling can
    // notice it.
    Wallet::Money = 119; // no event
    b.Root->SetActive(false);
    b.Root->SetActive(true);
    EXPECT_FALSE(b.Effects->ActiveSelf());
    EXPECT_FALSE(b.Indicator->ActiveSelf());
    EXPECT_TRUE(b.Shiny->ActiveSelf()); // follows its flag, not the money
}

TEST_F(UpgradeButtonTest, ARefreshAsksCanPurchaseTwice) {
    ButtonParts b = MakeButton("Cars", Upgrade, &Log);
    // The refresh on enabling has already asked, so the count restarts here.
    b.Component->CanPurchaseCalls = 0;
    // Exactly the price, which is enough to buy.
    ChangeMoney(120);
    EXPECT_EQ(b.Component->CanPurchaseCalls, 2);
    EXPECT_TRUE(b.Indicator->ActiveSelf());
}

struct FlagCase {
    const char* Flag;
    bool Shiny, Effects, Indicator; // expected while affordable
};

TEST_F(UpgradeButtonTest, EachFlagHidesItsDecoration) {
    const FlagCase cases[] = {
        {"useShinyButton", false, true, true},
        {"showShinyEffects", true, false, true},
        {"showBuyIndicator", true, true, false},
    };
    for (const FlagCase& c : cases) {
        Wallet::Money = 1000;
        // The flag is cleared while the object is still inactive, so even the first refresh sees
        // it.
        ButtonParts b = MakeButton(c.Flag, Upgrade, &Log, [&](TestButton& t) { SetField(t, c.Flag, false); });
        ChangeMoney(2000);
        EXPECT_EQ(b.Shiny->ActiveSelf(), c.Shiny) << c.Flag;
        EXPECT_EQ(b.Effects->ActiveSelf(), c.Effects) << c.Flag;
        EXPECT_EQ(b.Indicator->ActiveSelf(), c.Indicator) << c.Flag;
        ChangeMoney(0); // unaffordable: both affordability decorations hidden, whatever the flags
        EXPECT_FALSE(b.Effects->ActiveSelf()) << c.Flag;
        EXPECT_FALSE(b.Indicator->ActiveSelf()) << c.Flag;
        EXPECT_EQ(b.Shiny->ActiveSelf(), c.Shiny) << c.Flag;
        // Leaves no button of this case to hear the next case's events. The frame is needed
        // because a destroyed object stays subscribed until the frame ends.
        engine::Object::Destroy(b.Root);
        StepFrames(1);
    }
}

// A refused click asks CanPurchase once and causes no refresh, so the journal holds the feedback
// alone.
TEST_F(UpgradeButtonTest, AFailingClickPlaysOnlyTheFailFeedback) {
    Wallet::Money = 119;
    ButtonParts b = MakeButton("Cars", Upgrade, &Log);
    Log.clear();
    b.Component->CanPurchaseCalls = 0;
    b.Click->OnClick().Raise();
    EXPECT_EQ(Log, (Journal{"fail"}));
    EXPECT_EQ(b.Component->CanPurchaseCalls, 1);
    EXPECT_EQ(Wallet::Money, 119);
    EXPECT_EQ(b.Component->Level, 1);
}

TEST_F(UpgradeButtonTest,
       AClickThatCanPurchasePlaysTheSuccessFeedbackFirstAndEveryButtonRefreshesBeforeTheLevelRises) {
    Wallet::Money = 300;
    ButtonParts buyer = MakeButton("Cars", Upgrade, &Log);
    ButtonParts other = MakeButton("Parking", Upgrade, &Log);
    Log.clear();
    buyer.Click->OnClick().Raise();
    // The wallet's event is raised inside Purchase, so both buttons refresh in the order they
    // subscribed while Cars is still at level 1. The last entry is the buyer's own update after
    // the level has risen.
    EXPECT_EQ(Log, (Journal{"success", "Cars: purchase", "Cars: visuals 1", "Parking: visuals 1",
                            "Cars: visuals 2"}));
    EXPECT_EQ(Wallet::Money, 180);
    EXPECT_EQ(buyer.Component->Level, 2);
    EXPECT_EQ(buyer.Price->GetText(), "144");
    // Its affordability decorations were set by the refresh inside the purchase, at level 1.
    EXPECT_TRUE(buyer.Effects->ActiveSelf());
    EXPECT_TRUE(other.Indicator->ActiveSelf());
}

TEST_F(UpgradeButtonTest, ADisabledButtonIgnoresMoneyChangesAndCatchesUpWhenEnabled) {
    ButtonParts b = MakeButton("Cars", Upgrade, &Log);
    b.Root->SetActive(false);
    Log.clear();
    ChangeMoney(1000);
    EXPECT_TRUE(Log.empty());
    EXPECT_FALSE(b.Indicator->ActiveSelf());
    b.Root->SetActive(true);
    EXPECT_TRUE(b.Indicator->ActiveSelf());
    EXPECT_TRUE(b.Effects->ActiveSelf());
    // Disabling and enabling again must not leave a second subscription behind.
    EXPECT_EQ(IdleEvents::Meta::OnCoinsChanged.Count(), 1);
}

TEST_F(UpgradeButtonTest, PricesFromTenThousandOnShowWithASuffix) {
    // Changed before the button is made, since the set-up already prices the label: 20000 times
    // 1.5 is 30000.
    Upgrade->cost_Base = 20000;
    Upgrade->cost_Multiplier = 1.5f;
    ButtonParts b = MakeButton("Cars", Upgrade, &Log);
    EXPECT_EQ(b.Price->GetText(), "30K");
}

TEST_F(UpgradeButtonTest, WithoutAnUpgradeDefinitionTheButtonLogsOnceAndStaysBlank) {
    Wallet::Money = 1000;
    ButtonParts b = MakeButton("Cars", nullptr, &Log);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 1);
    EXPECT_TRUE(Logs().Contains("Cars", LogLevel::Error));
    EXPECT_TRUE(Logs().Contains("UpgradeSO", LogLevel::Error));
    ChangeMoney(2000);
    b.Click->OnClick().Raise();
    // TestButton writes this entry before it calls the base. No visuals follow, and neither the
    // money change nor the click adds anything.
    EXPECT_EQ(Log, (Journal{"Cars: enable"}));
    // CanPurchase would reach through the empty UpgradeSO to find the price, so it must not be
    // called at all.
    EXPECT_EQ(b.Component->CanPurchaseCalls, 0);
}

TEST_F(UpgradeButtonTest, ADestroyedButtonIsNeverCalledAgain) {
    ButtonParts doomed = MakeButton("Doomed", Upgrade, &Log);
    MakeButton("Kept", Upgrade, &Log);
    engine::Object::Destroy(doomed.Root);
    Log.clear();
    // Destroyed this frame, still subscribed until the end of it: skipped.
    ChangeMoney(500);
    EXPECT_EQ(Log, (Journal{"Kept: visuals 1"}));
    StepFrames(1);
    // The subscription is gone once the frame has ended, which leaves only the one of Kept.
    EXPECT_EQ(IdleEvents::Meta::OnCoinsChanged.Count(), 1);
    ChangeMoney(0);
    EXPECT_EQ(Log.back(), "Kept: visuals 1");
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

TEST_F(UpgradeButtonTest, AButtonDestroyedByAnEarlierHandlerOfTheSameRaiseIsSkipped) {
    ButtonParts doomed = MakeButton("Doomed", Upgrade, &Log);
    struct Destroyer {
        engine::GameObject* Target;
        void Run() { engine::Object::Destroy(Target); }
    } destroyer{doomed.Root};
    // Drops the subscription that MakeButton caused, so that the destroyer can come first in the
    // order. The wallet listens to OnCoinsPicked and is not affected.
    IdleEvents::Meta::OnCoinsChanged.Clear();
    IdleEvents::Meta::OnCoinsChanged.Subscribe(&destroyer, &Destroyer::Run);
    doomed.Root->SetActive(false);
    doomed.Root->SetActive(true); // subscribed again, after the destroyer
    Log.clear();
    // The raise began with both handlers, so the button's turn still comes after its destruction.
    // It must be passed over without a throw or a journal entry.
    EXPECT_NO_THROW(ChangeMoney(500));
    EXPECT_TRUE(Log.empty());
}

class CoinCounterTest : public UpgradeButtonTest {
protected:
    // Keeps the object inactive until its fields are set, as MakeButton does. Log has to be set
    // before any event, because TestCounter writes through it unchecked.
    TestCounter& MakeCounter(const std::string& name) {
        auto& object = engine::GameObject::Create(name);
        object.SetActive(false);
        auto& counter = object.AddComponent<TestCounter>();
        counter.Log = &Log;
        SetField(counter, "fb_CoinChange",
                 engine::Ref<engine::FeedbackPlayer>(JournalPlayer(object, "coin", &Log)));
        object.SetActive(true);
        return counter;
    }
};

TEST_F(CoinCounterTest, TheEventCallsTheSubclassOverrideWhichPlaysTheFeedback) {
    MakeCounter("Counter");
    EXPECT_TRUE(Log.empty()); // nothing on enable
    ChangeMoney(10);
    // The override writes its entry first and then calls the base, which plays the feedback.
    EXPECT_EQ(Log, (Journal{"Counter: coins changed", "coin"}));
}

// Unlike a button, a counter does not refresh when enabled, so a change made while it was off is
// not reported later.
TEST_F(CoinCounterTest, ACounterListensOnlyWhileEnabledAndNeverAfterItsDestruction) {
    TestCounter& counter = MakeCounter("Counter");
    counter.GetGameObject().SetActive(false);
    ChangeMoney(10);
    counter.GetGameObject().SetActive(true);
    EXPECT_TRUE(Log.empty()); // enabled after the change: no catching up
    engine::Object::Destroy(counter.GetGameObject());
    ChangeMoney(20); // same frame: skipped
    StepFrames(1);
    ChangeMoney(30);
    EXPECT_TRUE(Log.empty());
    // The wallet's handler does not count here, as it sits on OnCoinsPicked.
    EXPECT_FALSE(IdleEvents::Meta::OnCoinsChanged.HasSubscribers());
}

} // namespace

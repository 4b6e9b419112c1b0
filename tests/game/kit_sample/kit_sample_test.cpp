// The kit's sample economy built in code: the coin store, the two sample buttons, the counter and the
// coin-award button.
#include "tests/game/kit_sample/SampleScene.h"

#include "game/idle_kit/CoinRewardButton.h"
#include "game/idle_kit/CurrentGameData.h"

#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using engine::LogLevel;

namespace {

constexpr std::int32_t IntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t IntMin = std::numeric_limits<std::int32_t>::min();

// Every amount announced on OnCoinsPicked.
std::vector<std::int32_t> g_picked;
// A free function has no access to the fixture, which is why the amounts go to a global that Reset
// empties.
void RecordPick(std::int32_t amount) {
    g_picked.push_back(amount);
}

class KitSampleTest : public engine::testing::EngineTest {
protected:
    // Reset comes first so that handlers and coins left by an earlier test are gone before objects
    // are made. The scene is empty; each test adds the objects it needs.
    KitSampleTest() {
        Reset();
        World.LoadScene("Kit Sample", [] {});
    }
    ~KitSampleTest() override { Reset(); }
    // Clears the static state shared by the store, the buttons and the counter. It drops every
    // subscriber of both events, so it must not run once a test has built its objects.
    static void Reset() {
        IdleEvents::Meta::OnCoinsChanged.Clear();
        IdleEvents::Meta::OnCoinsPicked.Clear();
        BasicIncrementalData::CurrentCoins = 0;
        g_picked.clear();
    }
    /// A coin store on its own object, past its first frame.
    BasicIncrementalData& MakeStore() {
        // The store sets the coins to zero in its first frame. Stepping past it here lets a test
        // set coins afterwards without losing them.
        auto& store = engine::GameObject::Create("Store").AddComponent<BasicIncrementalData>();
        StepFrames(1);
        return store;
    }
    static void Pick(std::int32_t amount) { IdleEvents::Meta::OnCoinsPicked.Raise(amount); }
    int LogLines(const std::string& text) const {
        int n = 0;
        for (const engine::LogEntry& entry : Logs().Entries())
            n += entry.Level == LogLevel::Info && entry.Message == text ? 1 : 0;
        return n;
    }

    // Buttons start at level 1, so the first price is 100 x 1.2 and not the base of 100.
    std::shared_ptr<IncrementalUpgradeSO> Upgrade = MakeUpgrade(100, 1.2f); // 120, 144, 173...
};

TEST_F(KitSampleTest, PickedAmountsAddToTheCoinsAndTheCounterShowsThem) {
    BasicIncrementalData& store = MakeStore();
    SampleCounter counter = MakeSampleCounter();
    // SetCoins replaces the total, while a pick adds to it: 100 and then 50 give 150.
    store.SetCoins(100);
    Pick(50);
    EXPECT_EQ(BasicIncrementalData::CurrentCoins, 150);
    EXPECT_EQ(counter.Label->GetText(), "150");

    Pick(10);
    Pick(20);
    EXPECT_EQ(BasicIncrementalData::CurrentCoins, 180);
    EXPECT_EQ(counter.Label->GetText(), "180");

    store.SetCoins(12345);
    EXPECT_EQ(counter.Label->GetText(), "12K"); // the int form of the short format
}

TEST_F(KitSampleTest, TheStoresFirstFrameStartsAtZeroAndRefreshesWhatWasEnabledBefore) {
    BasicIncrementalData::CurrentCoins = 500; // left by an earlier scene
    auto button = MakeSampleButton<BasicIncrementalButton>("Sample", Upgrade);
    SampleCounter counter = MakeSampleCounter();
    EXPECT_TRUE(button.Indicator->ActiveSelf()); // refreshed against 500 at its enable
    EXPECT_EQ(counter.Label->GetText(), "-");    // a counter waits for a change

    // MakeStore is not used because it would step the frame at once, and the coins have to be seen
    // at 500 before it.
    engine::GameObject::Create("Store").AddComponent<BasicIncrementalData>();
    EXPECT_EQ(BasicIncrementalData::CurrentCoins, 500); // not before its first frame
    StepFrames(1);
    EXPECT_EQ(BasicIncrementalData::CurrentCoins, 0);
    // The button was enabled against 500 coins; zero no longer covers its price of 120, so the
    // indicator and the effects must go off without a click.
    EXPECT_FALSE(button.Indicator->ActiveSelf());
    EXPECT_FALSE(button.Effects->ActiveSelf());
    EXPECT_EQ(counter.Label->GetText(), "0");
}

TEST_F(KitSampleTest, CoinsEqualToThePriceBuyAndThePurchaseWritesTheStoreDirectly) {
    BasicIncrementalData& store = MakeStore();
    SampleCounter counter = MakeSampleCounter();
    auto button = MakeSampleButton<BasicIncrementalButton>("Sample", Upgrade);
    EXPECT_EQ(button.LevelLabel->GetText(), "Lvl <size=160%>1");
    EXPECT_EQ(button.Price->GetText(), "120");
    store.SetCoins(120);
    EXPECT_TRUE(button.Indicator->ActiveSelf());
    // Subscribed just before the click, so anything recorded could only come from the purchase.
    IdleEvents::Meta::OnCoinsPicked.Subscribe(&RecordPick);

    button.Component->Button_OnClick();
    EXPECT_EQ(BasicIncrementalData::CurrentCoins, 0);
    EXPECT_TRUE(g_picked.empty()); // no OnCoinsPicked: the store is written directly
    EXPECT_EQ(counter.Label->GetText(), "0");
    EXPECT_EQ(button.LevelLabel->GetText(), "Lvl <size=160%>2");
    EXPECT_EQ(button.Price->GetText(), "144");
    EXPECT_FALSE(button.Indicator->ActiveSelf());
}

TEST_F(KitSampleTest, AClickThatCannotPayChangesNothing) {
    BasicIncrementalData& store = MakeStore();
    auto button = MakeSampleButton<BasicIncrementalButton>("Sample", Upgrade);
    // One coin short of 120, the other side of the boundary from the test where equal coins buy.
    store.SetCoins(119);
    button.Component->Button_OnClick();
    EXPECT_EQ(BasicIncrementalData::CurrentCoins, 119);
    EXPECT_EQ(button.LevelLabel->GetText(), "Lvl <size=160%>1");
    EXPECT_EQ(button.Price->GetText(), "120");
}

TEST_F(KitSampleTest, TheLoggingButtonLogsItsTextOncePerPurchaseAndNotOnAClickThatCannotPay) {
    BasicIncrementalData& store = MakeStore();
    // The lambda runs while the button's object is still inactive, so the text is in place before
    // the component is enabled.
    auto logger = MakeSampleButton<BasicIncrementalButtonLogger>(
        "Logger", Upgrade,
        [](BasicIncrementalButtonLogger& b) { SetField(b, "TextToLogOnPurchase", std::string("Bought!")); });
    auto plain = MakeSampleButton<BasicIncrementalButton>("Plain", MakeUpgrade(100, 1.2f));
    // Exactly two purchases: 264 - 120 leaves 144, which the second price takes down to 0.
    store.SetCoins(264); // 120 + 144
    // Taken after the setup, so the final count covers the clicks alone. It counts entries of
    // every level and text, which also catches unexpected messages from the refused click or the
    // plain button.
    const int linesBefore = static_cast<int>(Logs().Entries().size());

    logger.Component->Button_OnClick();
    EXPECT_EQ(LogLines("Bought!"), 1);
    logger.Component->Button_OnClick();
    EXPECT_EQ(LogLines("Bought!"), 2);
    EXPECT_EQ(BasicIncrementalData::CurrentCoins, 0);
    EXPECT_EQ(logger.LevelLabel->GetText(), "Lvl <size=160%>3");
    EXPECT_EQ(logger.Price->GetText(), "173");

    logger.Component->Button_OnClick(); // 0 coins for 173
    EXPECT_EQ(LogLines("Bought!"), 2);
    store.SetCoins(120);
    plain.Component->Button_OnClick(); // the plain button logs nothing
    EXPECT_EQ(BasicIncrementalData::CurrentCoins, 0);
    EXPECT_EQ(static_cast<int>(Logs().Entries().size()), linesBefore + 2);
}

TEST_F(KitSampleTest, ADisabledStoreIgnoresPicksAndAStoreWithoutListenersJustSetsTheCoins) {
    BasicIncrementalData& store = MakeStore();
    store.SetEnabled(false);
    // With the store disabled this keeps the event from having no subscribers, so the pick is
    // really delivered to someone while the coins stay at 0.
    IdleEvents::Meta::OnCoinsPicked.Subscribe(&RecordPick); // something still listens
    Pick(40);
    EXPECT_EQ(BasicIncrementalData::CurrentCoins, 0);
    store.SetEnabled(true);
    Pick(40);
    EXPECT_EQ(BasicIncrementalData::CurrentCoins, 40);

    // Removes every listener for coin changes; setting 7 and adding 3 must still reach 10 with
    // nobody to tell.
    IdleEvents::Meta::OnCoinsChanged.Clear();
    store.SetCoins(7);
    store.ChangeCoinsBy(3);
    EXPECT_EQ(BasicIncrementalData::CurrentCoins, 10);
}

// The coins stop at the int limits instead of wrapping around.
TEST_F(KitSampleTest, CoinsHoldAtTheIntLimits) {
    BasicIncrementalData& store = MakeStore();
    struct Case {
        std::int32_t Start, Delta, Expected;
    };
    // Covers both limits and two sums that need no clamping: operands of opposite sign cannot
    // overflow, so IntMax + IntMin is exactly -1. IntMax - 5 + 10 would pass the maximum by 5 and
    // stops there.
    for (const Case& c :
         {Case{IntMax - 5, 10, IntMax}, Case{IntMin + 5, -10, IntMin}, Case{IntMax, IntMax, IntMax},
          Case{IntMin, IntMin, IntMin}, Case{IntMax, IntMin, -1}, Case{-3, 5, 2}}) {
        store.SetCoins(c.Start);
        // Calls the handler directly instead of raising the event, so only the store's addition is
        // under test.
        store.CoinPicked(c.Delta);
        EXPECT_EQ(BasicIncrementalData::CurrentCoins, c.Expected) << c.Start << " + " << c.Delta;
    }

    // A negative price (an upgrade that pays) does not wrap the coins either.
    auto button = MakeSampleButton<BasicIncrementalButton>("Refund", MakeUpgrade(-100, 1));
    // Paying -100 adds 100 coins, which from IntMax - 1 would overflow by 99. The purchase still
    // counts, and the level goes to 2.
    store.SetCoins(IntMax - 1);
    button.Component->Button_OnClick();
    EXPECT_EQ(BasicIncrementalData::CurrentCoins, IntMax);
    EXPECT_EQ(button.LevelLabel->GetText(), "Lvl <size=160%>2");
}

TEST_F(KitSampleTest, TheRewardButtonAwardsItsAmountWhileEnabled) {
    MakeStore();
    engine::GameObject& object = engine::GameObject::Create("+10");
    // Kept inactive while the parts are added, so the reward component is first enabled with its
    // button reference already set.
    object.SetActive(false);
    auto& click = object.AddComponent<engine::Button>();
    auto& reward = object.AddComponent<CoinRewardButton>();
    SetField(reward, "RewardButton", engine::Ref<engine::Button>(&click));
    object.SetActive(true);
    IdleEvents::Meta::OnCoinsPicked.Subscribe(&RecordPick);

    // Each click is announced once with the default amount of 10; the store and RecordPick both
    // receive it, giving 20 coins and two entries.
    click.OnClick().Raise();
    click.OnClick().Raise();
    EXPECT_EQ(BasicIncrementalData::CurrentCoins, 20);
    EXPECT_EQ(g_picked, (std::vector<std::int32_t>{10, 10}));

    // Disabling the component must stop the award even though the button itself still raises its
    // click.
    reward.SetEnabled(false);
    click.OnClick().Raise();
    EXPECT_EQ(BasicIncrementalData::CurrentCoins, 20);
    reward.SetEnabled(true);
    // Changed after enabling, so the amount has to be read at the click and not remembered from
    // the enable: 20 + 25 is 45.
    SetField(reward, "Amount", std::int32_t{25});
    click.OnClick().Raise();
    EXPECT_EQ(BasicIncrementalData::CurrentCoins, 45);
}

// Needs neither engine nor fixture: a default-constructed record alone must hold no coins.
TEST(CurrentGameDataTest, StartsAtZeroCoins) {
    EXPECT_EQ(CurrentGameData().CurrentCoins, 0);
}

} // namespace

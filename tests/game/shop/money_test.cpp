// The shop as the money keeper: the order of a money change, lifetime income, the panel and the label.
#include "tests/game/shop/ShopScene.h"

#include "game/idle_kit/BMeta_LargeNumberWrapper.h"

#include <climits>

using namespace shoptest;

namespace {

/// Watches OnCoinsChanged from an object of its own, recording what its listeners see.
class MoneyWatcher : public engine::Component {
public:
    // Holds plain copies taken at one instant, so the later steps of the same change cannot alter
    // what a test reads afterwards.
    struct Seen {
        int Current;
        int Total;
        bool PanelShown;
        std::string Text;
        int FeedbackPlays;
    };
    std::vector<Seen> Raises;
    // Must be set before the first raise: Changed calls it unchecked, and calling an empty
    // std::function throws. Watch fills it before any test picks coins.
    std::function<Seen()> Look;

    void Changed() { Raises.push_back(Look()); }

protected:
    // Paired with the unsubscribe in OnDisable, so that the static event does not go on calling a
    // watcher that is switched off.
    void OnEnable() override { IdleEvents::Meta::OnCoinsChanged.Subscribe(this, &MoneyWatcher::Changed); }
    void OnDisable() override { IdleEvents::Meta::OnCoinsChanged.Unsubscribe(this, &MoneyWatcher::Changed); }
};

class MoneyTest : public ShopTest {
protected:
    // Reads the panel's own flag, not its visibility, and the play count as it stands now, so two
    // calls within one money change can give different answers.
    MoneyWatcher::Seen Now() const {
        return {GameEnvironment::Data.CurrentMoney, GameEnvironment::Data.TotalMoney, Panel->ActiveSelf(),
                Money->GetText(), *MoneyChanged.Plays};
    }
    // Called after ShopLevel, so nothing raised while the shop starts is recorded.
    MoneyWatcher& Watch() {
        auto& watcher = GameObject::Create("Watcher").AddComponent<MoneyWatcher>();
        watcher.Look = [this] { return Now(); };
        return watcher;
    }
    // Money reaches the shop through the event alone. The tests read the results straight after
    // this call with no frame stepped, so the whole change has to happen inside the raise.
    static void Pick(int amount) { IdleEvents::Meta::OnCoinsPicked.Raise(amount); }
};

// A pick of 200 starting from 0 passes the panel's threshold of 150 in one change, so every step
// has a visible effect. One snapshot is taken in the event and one when the feedback plays, which
// brackets the steps between them.
TEST_F(MoneyTest, AChangeIsSeenByTheButtonsBeforeLifetimeIncomeThePanelAndTheLabel) {
    ShopLevel();
    MoneyWatcher& watcher = Watch();
    std::vector<MoneyWatcher::Seen> atFeedback;
    *MoneyChanged.Also = [&] { atFeedback.push_back(Now()); };
    Pick(200);

    ASSERT_EQ(watcher.Raises.size(), 1u);
    const MoneyWatcher::Seen& raised = watcher.Raises[0];
    EXPECT_EQ(raised.Current, 200); // step 1 done
    EXPECT_EQ(raised.Total, 0);     // steps 3 to 6 still to come
    EXPECT_FALSE(raised.PanelShown);
    EXPECT_EQ(raised.Text, "0");
    EXPECT_EQ(raised.FeedbackPlays, 0);

    ASSERT_EQ(atFeedback.size(), 1u);
    EXPECT_EQ(atFeedback[0].Total, 200);
    EXPECT_TRUE(atFeedback[0].PanelShown); // the panel before the feedback
    EXPECT_EQ(atFeedback[0].Text, "0");    // the label after it
    EXPECT_EQ(Money->GetText(), "200");
}

TEST_F(MoneyTest, EachDeltaChangesTheMoneyAsItsSignSays) {
    struct Case {
        const char* Name;
        int Delta;
        int Current;
        int Total;
    };
    // Each case starts from 100 in hand and 500 earned. Only a gain moves the lifetime total: 25
    // gives 125 and 525, while -30 gives 70 and leaves 500. Money in hand may go below zero: 100 -
    // 130 = -30.
    const Case cases[] = {
        {"zero", 0, 100, 500},
        {"negative", -30, 70, 500},
        {"positive", 25, 125, 525},
        {"negative below zero", -130, -30, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The data is global, so each case starts from fresh values, set before the shop loads
        // because it writes the label at its start.
        GameEnvironment::Data = GameData();
        GameEnvironment::Data.CurrentMoney = 100;
        GameEnvironment::Data.TotalMoney = 500;
        ShopLevel();
        MoneyWatcher& watcher = Watch();
        // Overwrites the label written at start. In the zero case both texts would be "100", and a
        // missing rewrite would go unnoticed.
        Money->SetText("stale");
        Pick(c.Delta);
        EXPECT_EQ(GameEnvironment::Data.CurrentMoney, c.Current);
        EXPECT_EQ(GameEnvironment::Data.TotalMoney, c.Total);
        EXPECT_EQ(watcher.Raises.size(), 1u);
        EXPECT_EQ(*MoneyChanged.Plays, 1);
        EXPECT_EQ(Money->GetText(), std::to_string(c.Current)); // rewritten, even for 0
    }
}

TEST_F(MoneyTest, TheLabelIsTheShortMoneyFormatWithNoSign) {
    GameEnvironment::Data.CurrentMoney = 12345;
    ShopLevel();
    EXPECT_EQ(Money->GetText(), "12K"); // set at start
    Pick(2'000'000);
    // 12,345 + 2,000,000 = 2,012,345. This line ties the label to the shared formatter, and the
    // next pins the text itself, where the part below a million is dropped.
    EXPECT_EQ(Money->GetText(), Brennow::Meta::BMeta_LargeNumberWrapper::WrapToCurrency(2'012'345));
    EXPECT_EQ(Money->GetText(), "2M");
}

TEST_F(MoneyTest, ThePanelOpensAtTheFirstChangePast150AndNeverClosesAgain) {
    GameEnvironment::Data.TotalMoney = 140;
    ShopLevel();
    StepFrames(1);
    EXPECT_FALSE(Panel->ActiveSelf());
    Pick(10);
    EXPECT_EQ(GameEnvironment::Data.TotalMoney, 150);
    EXPECT_FALSE(Panel->ActiveSelf()); // 150 keeps it hidden
    Pick(1);
    EXPECT_TRUE(Panel->ActiveSelf()); // 151 shows it
    // A loss lowers the money in hand but not the lifetime total, which stays at 151, so neither
    // this nor the zero change hides the panel.
    Pick(-151);
    Pick(0);
    EXPECT_TRUE(Panel->ActiveSelf());
    EXPECT_EQ(GameEnvironment::Data.TotalMoney, 151);
}

TEST_F(MoneyTest, ThePanelGoesByItsOwnFlagWhateverItsParentDoes) {
    GameEnvironment::Data.TotalMoney = 1000;
    ShopLevel();
    GameObject& area = *Panel->ParentObject();
    // Shown by its own flag under a hidden parent: left alone.
    area.SetActive(false);
    Pick(5);
    EXPECT_TRUE(Panel->ActiveSelf());
    // Hidden by its own flag under a hidden parent: switched on, though it stays out of sight.
    Panel->SetActive(false);
    Pick(5);
    EXPECT_TRUE(Panel->ActiveSelf());
    EXPECT_FALSE(Panel->ActiveInHierarchy());
}

TEST_F(MoneyTest, AtStartThePanelShowsOnlyWhenAllowedAndPast150) {
    struct Case {
        bool ShowButtons;
        int Total;
        bool Shown;
    };
    // 150 and 151 sit on either side of the strict limit. With the flag off, even a total of 1000
    // leaves the panel hidden at start.
    for (const Case c : {Case{true, 150, false}, Case{true, 151, true}, Case{false, 1000, false},
                         Case{false, 0, false}, Case{true, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.ShowButtons) + " " + std::to_string(c.Total));
        GameEnvironment::Data = GameData();
        GameEnvironment::Data.TotalMoney = c.Total;
        ShopSettings settings;
        settings.ShowButtons = c.ShowButtons;
        ShopLevel(settings);
        EXPECT_EQ(Panel->ActiveSelf(), c.Shown);
    }
}

TEST_F(MoneyTest, WithShowButtonsOffThePanelShowsAtTheNextChangeWhateverItsAmount) {
    GameEnvironment::Data.TotalMoney = 1000;
    ShopSettings settings;
    settings.ShowButtons = false;
    ShopLevel(settings);
    StepFrames(2);
    EXPECT_FALSE(Panel->ActiveSelf());
    // The change itself triggers the check, and the total of 1000 is already past 150, so an
    // amount of 0 is enough. The two frames before it show that time alone does not open the
    // panel.
    Pick(0);
    EXPECT_TRUE(Panel->ActiveSelf());
}

TEST_F(MoneyTest, ADisabledShopAppliesNothing) {
    Shop& shop = ShopLevel();
    shop.SetEnabled(false);
    Pick(50);
    EXPECT_EQ(GameEnvironment::Data.CurrentMoney, 0);
    shop.SetEnabled(true);
    // The first 50 was lost, not kept for later: the result is 50, where a queued pick would have
    // made it 100.
    Pick(50);
    EXPECT_EQ(GameEnvironment::Data.CurrentMoney, 50);
}

TEST_F(MoneyTest, MoneyStopsAtTheIntLimitsInsteadOfWrappingAround) {
    GameEnvironment::Data.CurrentMoney = INT_MAX - 5;
    GameEnvironment::Data.TotalMoney = INT_MAX - 5;
    ShopLevel();
    // The plain sum would be INT_MAX + 5, and signed overflow is undefined in C++, so both amounts
    // have to be limited before they are stored.
    Pick(10);
    EXPECT_EQ(GameEnvironment::Data.CurrentMoney, INT_MAX);
    EXPECT_EQ(GameEnvironment::Data.TotalMoney, INT_MAX);
    // Written straight into the global data: the shop works from that value, not from a copy of
    // its own. The loss then stops at INT_MIN and leaves the total alone.
    GameEnvironment::Data.CurrentMoney = INT_MIN + 5;
    Pick(-10);
    EXPECT_EQ(GameEnvironment::Data.CurrentMoney, INT_MIN);
    EXPECT_EQ(GameEnvironment::Data.TotalMoney, INT_MAX);
}

} // namespace

// The game's four upgrade buttons on the shop's panel: prices, tints and labels, what each purchase changes
// and in which order, hiding at the shop level's cap, and the shop upgrade's move to the next level scene.
#include "tests/game/shop/ShopScene.h"
#include "tests/game/startup/LoaderScene.h"

#include "game/shop/UpgradeCarsButton.h"
#include "game/shop/UpgradeParkingButton.h"
#include "game/shop/UpgradeShopButton.h"
#include "game/shop/UpradeVideo1Button.h"

#include <climits>

using namespace shoptest;
using engine::Color;

namespace {

// Background colour of a button whose price can be paid; a button that costs too much is tinted
// instead.
constexpr Color White{1, 1, 1, 1};

// Exact text of a level label, so Lvl(2) is "Lvl <size=160%>2": the size tag enlarges the number
// and is left open at the end of the string.
std::string Lvl(int level) {
    return "Lvl <size=160%>" + std::to_string(level);
}

/// Runs `Look` at every OnCoinsChanged, after the listeners subscribed before it.
class CoinsWatcher : public engine::Component {
public:
    std::function<void()> Look;
    int Raises = 0;
    void Changed() {
        ++Raises;
        // AddComponent subscribes the watcher before Watch has assigned Look, and calling an empty
        // std::function would throw.
        if (Look)
            Look();
    }

protected:
    // The subscription lasts while the component is enabled, so the event keeps no handler of a
    // watcher that has been disabled.
    void OnEnable() override { IdleEvents::Meta::OnCoinsChanged.Subscribe(this, &CoinsWatcher::Changed); }
    void OnDisable() override { IdleEvents::Meta::OnCoinsChanged.Unsubscribe(this, &CoinsWatcher::Changed); }
};

// Each test builds a level with PanelLevel, writes money and levels straight into the global game
// record, clicks, and reads the record and widgets back. A watcher added in between shows the
// state at the moment of payment.
class UpgradeButtonsTest : public ShopTest {
protected:
    UpgradeButtonsTest() {
        GameEnvironment::Data.TotalMoney = 1000; // the panel is open
    }

    /// A level with the shop, the panel holding the buttons that `buttons` makes, and a level loader.
    void PanelLevel(const std::function<void()>& buttons, const ShopSettings& settings = {}) {
        ShopLevel(settings, [&] {
            // Each loader built in a test adds to the same LoaderPlays, so a test that builds
            // several levels has to reset the counter itself.
            MakeLevelLoader(&LoaderPlays);
            buttons();
        });
    }
    // Call this after the level is built: listeners run in order of subscription, so a watcher
    // added last sees the buttons after they have refreshed for the same event.
    CoinsWatcher& Watch(std::function<void()> look) {
        auto& watcher = GameObject::Create("Watcher").AddComponent<CoinsWatcher>();
        watcher.Look = std::move(look);
        return watcher;
    }

    int LoaderPlays = 0;
};

TEST_F(UpgradeButtonsTest, APurchaseRefreshesEveryButtonWithTheLoweredMoneyBeforeTheBuyerRaisesItsLevel) {
    UpgradeButton<UpgradeCarsButton> cars;
    UpgradeButton<UpgradeParkingButton> parking;
    PanelLevel([&] {
        cars = MakeUpgradeButton<UpgradeCarsButton>("Cars", Upgrade(100, 2, 10), Panel); // 200, then 400
        parking = MakeUpgradeButton<UpgradeParkingButton>("Parking", Upgrade(100, 1.5f, 10), Panel); // 150
    });
    // Writing the record notifies nobody, so the event is raised by hand to let both buttons
    // refresh with 400 before the purchase is watched.
    GameEnvironment::Data.CurrentMoney = 400;
    IdleEvents::Meta::OnCoinsChanged.Raise();
    // Copies of the values, because the click goes on to change the level, label and price right
    // after the event; pointers to the widgets would show the final state.
    struct Seen {
        int CarsLevel;
        std::string CarsLabel, CarsPrice;
        bool CarsIndicator, CarsEffects, ParkingIndicator;
        Color ParkingTint;
    };
    std::vector<Seen> seen;
    Watch([&] {
        seen.push_back({GameEnvironment::Data.CarsLevel, cars.LevelLabel->GetText(), cars.Price->GetText(),
                        cars.Indicator->ActiveSelf(), cars.Effects->ActiveSelf(),
                        parking.Indicator->ActiveSelf(), parking.Background->GetColor()});
    });
    cars.Click();

    // One purchase announces one change of money. The assertion also guards the seen[0] reads that
    // follow.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].CarsLevel, 1); // not raised yet
    EXPECT_EQ(seen[0].CarsLabel, Lvl(1));
    EXPECT_EQ(seen[0].CarsPrice, "200");
    EXPECT_TRUE(seen[0].CarsIndicator); // 200 left: the level-1 price is still affordable
    EXPECT_TRUE(seen[0].CarsEffects);
    EXPECT_TRUE(seen[0].ParkingIndicator); // refreshed with the lowered money too
    EXPECT_EQ(seen[0].ParkingTint, White);

    EXPECT_EQ(GameEnvironment::Data.CurrentMoney, 200);
    EXPECT_EQ(cars.LevelLabel->GetText(), Lvl(2));
    EXPECT_EQ(cars.Price->GetText(), "400");
    // The button refreshed itself once more after raising its level: 200 is left and the level 2
    // price is 100 * 2 * 2 = 400.
    EXPECT_FALSE(cars.Indicator->ActiveSelf());
    EXPECT_TRUE(cars.Tinted());
    EXPECT_TRUE(cars.Effects->ActiveSelf()); // only the base's refresh sets them: stale until the next change
    // The amount 0 is there just to trigger the base's refresh, which finds 200 held against a
    // price of 400 and switches the effects off.
    IdleEvents::Meta::OnCoinsPicked.Raise(0);
    EXPECT_FALSE(cars.Effects->ActiveSelf());
}

TEST_F(UpgradeButtonsTest, TheCarsUpgradeShowsItsTextThenPaysThenAddsACustomerPerCar) {
    UpgradeButton<UpgradeCarsButton> cars;
    PanelLevel([&] { cars = MakeUpgradeButton<UpgradeCarsButton>("Cars", Upgrade(100, 2, 10), Panel); });
    GameEnvironment::Data.CurrentMoney = 500;
    // One entry for each announced change of money, holding the texts on screen at that moment.
    // This is how the order of text and payment is told apart.
    std::vector<std::vector<std::string>> textsWhenPaid;
    Watch([&] { textsWhenPaid.push_back(FloatingTexts()); });
    cars.Click();
    ASSERT_EQ(textsWhenPaid.size(), 1u);
    EXPECT_EQ(textsWhenPaid[0], std::vector<std::string>{"+PEOPLE!"});
    const GameData& data = GameEnvironment::Data;
    EXPECT_EQ(data.CurrentMoney, 300);
    // Spending lowers the current money but leaves the lifetime income as it was.
    EXPECT_EQ(data.TotalMoney, 1000);
    EXPECT_EQ(data.CarsLevel, 2);
    // The amount starts at 2, and a cars purchase adds one to it without touching the parking
    // values.
    EXPECT_EQ(data.SpawnPeopleAmount, 3);
    EXPECT_EQ(data.ParkingLevel, 1);
    EXPECT_EQ(data.SpawnCarsAmount, 1);
    EXPECT_EQ(*cars.Success.Plays, 1);
    EXPECT_EQ(*cars.Fail.Plays, 0);
    // The label is already right with no frame stepped, so it is updated within the click.
    EXPECT_EQ(Money->GetText(), "300");
}

TEST_F(UpgradeButtonsTest, TheParkingUpgradePaysThenShowsItsTextAndAddsACarWithAShorterPause) {
    UpgradeButton<UpgradeParkingButton> parking;
    PanelLevel(
        [&] { parking = MakeUpgradeButton<UpgradeParkingButton>("Parking", Upgrade(100, 2, 10), Panel); });
    GameEnvironment::Data.CurrentMoney = 500;
    struct Seen {
        std::size_t Texts;
        int ParkingLevel;
    };
    // Taken when the payment is announced: no text and the old level here mean that both come
    // after paying, while the cars button shows its text first.
    std::vector<Seen> seen;
    Watch([&] { seen.push_back({FloatingTexts().size(), GameEnvironment::Data.ParkingLevel}); });
    parking.Click();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Texts, 0u);
    EXPECT_EQ(seen[0].ParkingLevel, 1);
    EXPECT_EQ(FloatingTexts(), std::vector<std::string>{"+MORE CARS!"});
    const GameData& data = GameEnvironment::Data;
    EXPECT_EQ(data.CurrentMoney, 300);
    EXPECT_EQ(data.ParkingLevel, 2);
    EXPECT_EQ(data.SpawnCarsAmount, 2);
    // Written as the same float addition the game makes, since the comparison is exact and a
    // literal 6.8f might round differently.
    EXPECT_EQ(data.SpawnDelay, 7.0f + -0.2f);
    EXPECT_EQ(data.CarsLevel, 1);
    EXPECT_EQ(data.SpawnPeopleAmount, 2);
}

TEST_F(UpgradeButtonsTest, ThePauseShrinksByAFifthOfASecondPerPurchaseDownToItsFloor) {
    UpgradeButton<UpgradeParkingButton> parking;
    // With a growth factor of 1 the price stays at 1 on each level, so 1000 coins cover all 60
    // purchases, and the cap of 1000 is far above the shop level.
    PanelLevel(
        [&] { parking = MakeUpgradeButton<UpgradeParkingButton>("Parking", Upgrade(1, 1, 1000), Panel); });
    GameEnvironment::Data.CurrentMoney = 1000;
    float expected = 7.0f;
    for (int i = 0; i < 60; ++i) {
        parking.Click();
        // Accumulated step by step, because 7 - 0.2 * i would round differently from repeated
        // additions and fail the exact comparison.
        expected = std::max(expected + -0.2f, SPAWN_DELAY_FLOOR);
        ASSERT_EQ(GameEnvironment::Data.SpawnDelay, expected) << i;
    }
    // Sixty steps of 0.2 would take off 12 seconds, more than the 7 at the start, so the floor is
    // reached on the way. Cars and level go on rising after that, from 1 to 61.
    EXPECT_EQ(GameEnvironment::Data.SpawnDelay, SPAWN_DELAY_FLOOR);
    EXPECT_EQ(GameEnvironment::Data.SpawnCarsAmount, 61);
    EXPECT_EQ(GameEnvironment::Data.ParkingLevel, 61);
}

TEST_F(UpgradeButtonsTest, TheShopUpgradeRequestsTheNextLevelWhoseButtonsStartFromTheGameData) {
    UpgradeButton<UpgradeShopButton> shop;
    PanelLevel([&] { shop = MakeUpgradeButton<UpgradeShopButton>("Shop", Upgrade(100, 2, 5), Panel); });
    UpgradeButton<UpgradeShopButton> nextShop;
    UpgradeButton<UpgradeCarsButton> nextCars;
    auto& scenes = GetEngine().Scenes();
    // The engine refuses to load a scene whose name is not in its manifest, so the new name is
    // appended to the existing list before the builder is registered.
    auto manifest = scenes.Manifest();
    manifest.push_back("Level 2");
    scenes.SetManifest(manifest);
    // The builder runs later, when the load happens, and fills nextShop and nextCars by reference;
    // they have to stay in scope until then.
    scenes.RegisterBuilder("Level 2", [&] {
        BuildShop();
        nextShop = MakeUpgradeButton<UpgradeShopButton>("Shop", Upgrade(100, 2, 5), Panel);
        nextCars = MakeUpgradeButton<UpgradeCarsButton>("Cars", Upgrade(10, 2, 10), Panel);
    });
    GameEnvironment::Data.CurrentMoney = 250;
    // Written after the first level was built, so the next level can learn it from the game record
    // alone.
    GameEnvironment::Data.CarsLevel = 3;
    int shopLevelWhenPaid = 0;
    // The shop level seen at the payment is still 1: the price is charged for the old level before
    // the level goes up.
    Watch([&] { shopLevelWhenPaid = GameEnvironment::Data.ShopLevel; });
    shop.Click();
    EXPECT_EQ(shopLevelWhenPaid, 1);
    EXPECT_EQ(GameEnvironment::Data.CurrentMoney, 50);
    EXPECT_EQ(GameEnvironment::Data.ShopLevel, 2);
    EXPECT_EQ(GameEnvironment::Data.CurrentScene, "Level 2");
    EXPECT_EQ(LoaderPlays, 1);
    // The old button still refreshes after asking for the load, because its scene stays alive
    // until the end of the frame.
    EXPECT_EQ(shop.LevelLabel->GetText(), Lvl(2));

    StepFrames(1); // the load happens at the end of the frame
    EXPECT_EQ(scenes.ActiveScene().Name(), "Level 2");
    StepFrames(1);
    EXPECT_EQ(nextShop.LevelLabel->GetText(), Lvl(2));
    // Level 2 costs 100 * 2 * 2 = 400 for the shop, and level 3 costs 10 * 2 * 2 * 2 = 80 for the
    // cars.
    EXPECT_EQ(nextShop.Price->GetText(), "400");
    EXPECT_EQ(nextCars.LevelLabel->GetText(), Lvl(3));
    EXPECT_EQ(nextCars.Price->GetText(), "80");
    EXPECT_EQ(Money->GetText(), "50");
}

TEST_F(UpgradeButtonsTest, WithoutALevelLoaderTheShopUpgradeIsAppliedButItsSceneIsNotRequested) {
    UpgradeButton<UpgradeShopButton> shop;
    // Uses ShopLevel directly, since PanelLevel would add the loader this test has to do without.
    ShopLevel({}, [&] { shop = MakeUpgradeButton<UpgradeShopButton>("Shop", Upgrade(100, 2, 5), Panel); });
    GameEnvironment::Data.CurrentMoney = 250;
    // The exception shows the order inside the click: payment, shop level and scene name are
    // already stored when the loader is asked for, and the label's refresh comes after it.
    EXPECT_THROW(shop.Click(), engine::Exception);
    EXPECT_EQ(GameEnvironment::Data.CurrentMoney, 50);
    EXPECT_EQ(GameEnvironment::Data.ShopLevel, 2);
    EXPECT_EQ(GameEnvironment::Data.CurrentScene, "Level 2");
    EXPECT_EQ(shop.LevelLabel->GetText(), Lvl(1)); // the last refresh did not run
    StepFrames(1);
    EXPECT_EQ(GetEngine().Scenes().ActiveScene().Name(), "Level");
}

TEST_F(UpgradeButtonsTest, TheVideoButtonChargesAndRaisesOnlyItsOwnLevelWhichEveryCreationStartsAt1) {
    auto upgrade = Upgrade(100, 2, 1); // a cap it never looks at
    // Set before the level is built, because buttons look at the record when created; level 5
    // against a cap of 1 would hide the other three kinds of button.
    GameEnvironment::Data.ShopLevel = 5;
    UpgradeButton<UpradeVideo1Button> video;
    PanelLevel([&] { video = MakeUpgradeButton<UpradeVideo1Button>("Video", upgrade, Panel); });
    EXPECT_TRUE(video.Root->ActiveSelf());
    GameEnvironment::Data.CurrentMoney = 1000;
    video.Click();
    video.Click();
    // The first click pays the level 1 price and the second the level 2 price, which leaves 400.
    EXPECT_EQ(GameEnvironment::Data.CurrentMoney, 1000 - 200 - 400);
    EXPECT_EQ(video.LevelLabel->GetText(), Lvl(3));
    EXPECT_EQ(video.Price->GetText(), "800");
    // A default record gives the expected levels, so the check does not depend on their actual
    // starting values.
    const GameData fresh;
    EXPECT_EQ(GameEnvironment::Data.CarsLevel, fresh.CarsLevel);
    EXPECT_EQ(GameEnvironment::Data.ParkingLevel, fresh.ParkingLevel);
    EXPECT_EQ(GameEnvironment::Data.ShopLevel, 5);

    // The same upgrade object is passed again, so a level kept in it would survive; the label
    // going back to 1 shows that the button itself holds the level.
    PanelLevel([&] { video = MakeUpgradeButton<UpradeVideo1Button>("Video", upgrade, Panel); });
    EXPECT_EQ(video.LevelLabel->GetText(), Lvl(1));
    EXPECT_EQ(video.Price->GetText(), "200");
}

TEST_F(UpgradeButtonsTest, MoneyEqualToThePriceBuysAndLeavesNothing) {
    UpgradeButton<UpgradeCarsButton> cars;
    // Set before the level is built so that the button's first refresh sees it; no event is raised
    // afterwards.
    GameEnvironment::Data.CurrentMoney = 200;
    PanelLevel([&] { cars = MakeUpgradeButton<UpgradeCarsButton>("Cars", Upgrade(100, 2, 10), Panel); });
    EXPECT_EQ(cars.Background->GetColor(), White);
    EXPECT_TRUE(cars.Indicator->ActiveSelf());
    cars.Click();
    EXPECT_EQ(GameEnvironment::Data.CurrentMoney, 0);
    EXPECT_EQ(GameEnvironment::Data.CarsLevel, 2);
}

TEST_F(UpgradeButtonsTest, MoneyOneBelowThePriceGreysTheButtonAndAClickOnlyFails) {
    UpgradeButton<UpgradeCarsButton> cars;
    GameEnvironment::Data.CurrentMoney = 199;
    PanelLevel([&] { cars = MakeUpgradeButton<UpgradeCarsButton>("Cars", Upgrade(100, 2, 10), Panel); });
    EXPECT_TRUE(cars.Tinted());
    EXPECT_FALSE(cars.Indicator->ActiveSelf());
    // Building the level may already have played this feedback, so the failed click is measured
    // against the count so far, not against zero.
    const int moneyChanges = *MoneyChanged.Plays;
    cars.Click();
    EXPECT_EQ(*cars.Fail.Plays, 1);
    EXPECT_EQ(*cars.Success.Plays, 0);
    EXPECT_EQ(*MoneyChanged.Plays, moneyChanges);
    EXPECT_EQ(GameEnvironment::Data.CurrentMoney, 199);
    EXPECT_EQ(GameEnvironment::Data.CarsLevel, 1);
    EXPECT_EQ(cars.LevelLabel->GetText(), Lvl(1));
    EXPECT_TRUE(FloatingTexts().empty());
}

TEST_F(UpgradeButtonsTest, AButtonChargesThePriceOnItsLabelAndThenPricesTheNextLevel) {
    UpgradeButton<UpgradeCarsButton> cars;
    auto upgrade = Upgrade(50, 1.5f, 10);
    GameEnvironment::Data.CarsLevel = 3;
    GameEnvironment::Data.CurrentMoney = 1000;
    PanelLevel([&] { cars = MakeUpgradeButton<UpgradeCarsButton>("Cars", upgrade, Panel); });
    // 50 * 1.5 to the third power is 168.75, not a whole number. Asking CalculateCost keeps the
    // test independent of how that is rounded.
    const int price = upgrade->CalculateCost(3);
    EXPECT_EQ(cars.Price->GetText(), std::to_string(price));
    EXPECT_EQ(cars.LevelLabel->GetText(), Lvl(3));
    cars.Click();
    EXPECT_EQ(GameEnvironment::Data.CurrentMoney, 1000 - price);
    EXPECT_EQ(cars.LevelLabel->GetText(), Lvl(4));
    EXPECT_EQ(cars.Price->GetText(), std::to_string(upgrade->CalculateCost(4)));
}

// A button shows while the shop level is below its MaxLevel: level 2 of 3 shows, while 3 of 3 and
// 4 of 3 both hide.
TEST_F(UpgradeButtonsTest, TheCarsParkingAndShopButtonsHideOnceTheShopLevelReachesTheirCap) {
    struct Case {
        int ShopLevel;
        int MaxLevel;
        bool Shown;
    };
    for (const Case c :
         {Case{2, 3, true}, Case{3, 3, false}, Case{4, 3, false}, Case{4, 5, true}, Case{5, 5, false}}) {
        SCOPED_TRACE(std::to_string(c.ShopLevel) + " of " + std::to_string(c.MaxLevel));
        GameEnvironment::Data.ShopLevel = c.ShopLevel;
        GameEnvironment::Data.CarsLevel = 1; // the cap is the shop level's, whatever the own level
        UpgradeButton<UpgradeCarsButton> cars;
        UpgradeButton<UpgradeParkingButton> parking;
        UpgradeButton<UpgradeShopButton> shop;
        // The level is rebuilt for each case because a button that has hidden does not come back,
        // so one case would spoil the next.
        PanelLevel([&] {
            cars = MakeUpgradeButton<UpgradeCarsButton>("Cars", Upgrade(10, 2, c.MaxLevel), Panel);
            parking = MakeUpgradeButton<UpgradeParkingButton>("Parking", Upgrade(10, 2, c.MaxLevel), Panel);
            shop = MakeUpgradeButton<UpgradeShopButton>("Shop", Upgrade(10, 2, c.MaxLevel), Panel);
        });
        EXPECT_EQ(cars.Root->ActiveSelf(), c.Shown);
        EXPECT_EQ(parking.Root->ActiveSelf(), c.Shown);
        EXPECT_EQ(shop.Root->ActiveSelf(), c.Shown);
    }
}

TEST_F(UpgradeButtonsTest, AButtonHidesAtTheFirstRefreshThatFindsTheCapReachedAndStaysHidden) {
    UpgradeButton<UpgradeCarsButton> cars;
    GameEnvironment::Data.ShopLevel = 2;
    PanelLevel([&] { cars = MakeUpgradeButton<UpgradeCarsButton>("Cars", Upgrade(10, 2, 3), Panel); });
    ASSERT_TRUE(cars.Root->ActiveSelf());
    // The write alone hides nothing; the button notices the cap at its next refresh, which the
    // event below brings.
    GameEnvironment::Data.ShopLevel = 3;
    IdleEvents::Meta::OnCoinsPicked.Raise(5);
    EXPECT_FALSE(cars.Root->ActiveSelf());
    GameEnvironment::Data.ShopLevel = 1; // nothing lowers it in play; even so nothing shows it again
    IdleEvents::Meta::OnCoinsPicked.Raise(5);
    EXPECT_FALSE(cars.Root->ActiveSelf());
}

TEST_F(UpgradeButtonsTest, WithNoEnabledShopTheUpgradeIsAppliedWithoutCharging) {
    UpgradeButton<UpgradeCarsButton> cars;
    GameEnvironment::Data.CurrentMoney = 300;
    PanelLevel([&] { cars = MakeUpgradeButton<UpgradeCarsButton>("Cars", Upgrade(100, 2, 10), Panel); });
    // The shop component takes the money, not the button. The click still passes the price check,
    // 300 against 200, and raises the level and the customers with nothing charged.
    ShopComponent->SetEnabled(false);
    cars.Click();
    EXPECT_EQ(GameEnvironment::Data.CurrentMoney, 300);
    EXPECT_EQ(GameEnvironment::Data.CarsLevel, 2);
    EXPECT_EQ(GameEnvironment::Data.SpawnPeopleAmount, 3);
}

TEST_F(UpgradeButtonsTest, APriceBelowTheIntRangePaysOutTheLargestIntInsteadOfOverflowing) {
    UpgradeButton<UpradeVideo1Button> video;
    PanelLevel(
        [&] { video = MakeUpgradeButton<UpradeVideo1Button>("Video", Upgrade(INT_MIN, 1, 10), Panel); });
    // Checks the premise: a growth factor of 1 keeps the price exactly at INT_MIN.
    ASSERT_EQ(Upgrade(INT_MIN, 1, 10)->CalculateCost(1), INT_MIN);
    GameEnvironment::Data.CurrentMoney = 0;
    video.Click();
    // Subtracting INT_MIN from 0 gives 2147483648, one more than an int can hold, so the sum is
    // held at INT_MAX. Lifetime income, 1000 before, is held there too.
    EXPECT_EQ(GameEnvironment::Data.CurrentMoney, INT_MAX);
    EXPECT_EQ(GameEnvironment::Data.TotalMoney, INT_MAX); // a positive delta is income, whoever announces it
}

TEST_F(UpgradeButtonsTest, LevelsAndAmountsAtTheIntLimitStayThereAsMoneyDoes) {
    UpgradeButton<UpgradeCarsButton> cars;
    UpgradeButton<UpgradeParkingButton> parking;
    PanelLevel([&] {
        // A factor of 1 keeps the price at 1 even at level INT_MAX, so the purchases stay
        // affordable.
        cars = MakeUpgradeButton<UpgradeCarsButton>("Cars", Upgrade(1, 1, 10), Panel);
        parking = MakeUpgradeButton<UpgradeParkingButton>("Parking", Upgrade(1, 1, 10), Panel);
    });
    GameData& data = GameEnvironment::Data;
    data.CarsLevel = INT_MAX;
    data.SpawnPeopleAmount = INT_MAX;
    data.ParkingLevel = INT_MAX;
    data.SpawnCarsAmount = INT_MAX;
    data.CurrentMoney = 100;
    // The second round shows that the values stay at the limit and do not wrap to negative on a
    // later purchase.
    for (int i = 0; i < 2; ++i) {
        cars.Click();
        parking.Click();
    }
    EXPECT_EQ(data.CarsLevel, INT_MAX);
    EXPECT_EQ(data.SpawnPeopleAmount, INT_MAX);
    EXPECT_EQ(data.ParkingLevel, INT_MAX);
    EXPECT_EQ(data.SpawnCarsAmount, INT_MAX);
    // Two rounds of two purchases at a price of 1 take 4 from 100.
    EXPECT_EQ(data.CurrentMoney, 96) << "every purchase is still paid";
    EXPECT_EQ(cars.LevelLabel->GetText(), Lvl(INT_MAX));
    // One below the limit rises to it.
    data.CarsLevel = INT_MAX - 1;
    data.SpawnPeopleAmount = INT_MAX - 1;
    cars.Click();
    EXPECT_EQ(data.CarsLevel, INT_MAX);
    EXPECT_EQ(data.SpawnPeopleAmount, INT_MAX);
}

TEST_F(UpgradeButtonsTest, AShopLevelBelowOneCountsAsOne) {
    for (int saved : {0, -2, INT_MIN}) {
        SCOPED_TRACE(saved);
        // The previous round raised the shop level and moved the scene name, so each round starts
        // from a fresh record, with the panel opened again and the play counter back at zero.
        GameEnvironment::Data = GameData();
        GameEnvironment::Data.TotalMoney = 1000;
        GameEnvironment::Data.ShopLevel = saved;
        LoaderPlays = 0;
        UpgradeButton<UpgradeShopButton> shop;
        PanelLevel([&] { shop = MakeUpgradeButton<UpgradeShopButton>("Shop", Upgrade(100, 2, 5), Panel); });
        EXPECT_EQ(shop.LevelLabel->GetText(), Lvl(1));
        EXPECT_EQ(shop.Price->GetText(), "200");
        GameEnvironment::Data.CurrentMoney = 250;
        shop.Click();
        EXPECT_EQ(GameEnvironment::Data.CurrentMoney, 50);
        // The level is brought up to 1 before one is added, so even INT_MIN goes to 2 and the
        // scene name follows from that.
        EXPECT_EQ(GameEnvironment::Data.ShopLevel, 2);
        EXPECT_EQ(GameEnvironment::Data.CurrentScene, "Level 2");
        EXPECT_EQ(LoaderPlays, 1);
    }
}

} // namespace

// The whole game loop on the shipped content, started as the executable starts it (the Services template,
// the save manager, the Boot scene) on an empty data folder, played by the scripted player: the finger
// swept over the waiting customers, every upgrade tapped through the UI as soon as it is affordable. Within
// ten game minutes the onboarding ends, cars come, money rises, the panel opens, each upgrade is bought and
// the game reaches "Level 2"; the money rules hold at every frame. Quitting saves, and the next run on the
// same folder picks the game up in "Level 2" with the waves running.
#include "game/crowd/CrowdSpawnerManager.h"
#include "game/shop/OnBoarding.h"
#include "game/startup/TessalSaveToJson.h"
#include "tests/game/startup/TempDataFolder.h"
#include "tests/support/ScriptedPlayer.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

using engine::LogLevel;

namespace {

constexpr double TenMinutes = 600;

double Entered(const play::PlayRecord& r, int level) {
    return std::size_t(level) < r.LevelEntered.size() ? r.LevelEntered[std::size_t(level)] : -1;
}

void ExpectSameRecord(const GameData& actual, const GameData& expected) {
    EXPECT_EQ(actual.TotalMoney, expected.TotalMoney);
    EXPECT_EQ(actual.CurrentMoney, expected.CurrentMoney);
    EXPECT_EQ(actual.SpawnDelay, expected.SpawnDelay);
    EXPECT_EQ(actual.SpawnCarsAmount, expected.SpawnCarsAmount);
    EXPECT_EQ(actual.SpawnPeopleAmount, expected.SpawnPeopleAmount);
    EXPECT_EQ(actual.ParkingLevel, expected.ParkingLevel);
    EXPECT_EQ(actual.CarsLevel, expected.CarsLevel);
    EXPECT_EQ(actual.ShopLevel, expected.ShopLevel);
    EXPECT_EQ(actual.CurrentScene, expected.CurrentScene);
    EXPECT_EQ(actual.OnBoardingDone, expected.OnBoardingDone);
}

template <class T>
T* FindInScene(engine::Engine& game) {
    for (const auto& root : game.Scenes().ActiveScene().Roots())
        if (T* found = root->GetComponentInChildren<T>(true))
            return found;
    return nullptr;
}

class EndToEndTest : public ::testing::Test {
protected:
    EndToEndTest() { engine::Log::SetConsoleEnabled(false); }
    ~EndToEndTest() override { engine::Log::SetConsoleEnabled(true); }

    TempDataFolder Data;
    engine::LogCapture Log;
};

TEST_F(EndToEndTest, TenMinutesOfSweepingReachLevelTwoAndTheNextRunResumesThereWithTheWavesRunning) {
    GameData atQuit;
    {
        play::ScriptedGame game(7, IDLESHOP_CONTENT_DIR);
        // Until everything has happened, and ten more seconds of play in "Level 2".
        game.PlayFor(TenMinutes, [&] {
            const play::PlayRecord& r = game.Record();
            return r.FirstCarsUpgrade >= 0 && r.FirstParkingUpgrade >= 0 && Entered(r, 2) >= 0 &&
                   game.Now() > Entered(r, 2) + 10;
        });
        const play::PlayRecord& r = game.Record();
        EXPECT_EQ(r.MoneyRuleBroken, "");
        // The timeline, in order.
        EXPECT_GT(r.OnBoardingEnded, 0);
        EXPECT_GE(r.FirstCar, r.OnBoardingEnded) << "no car before the tutorial group is served";
        EXPECT_GT(r.FirstIncome, 0);
        EXPECT_LT(r.FirstIncome, r.PanelOpened);
        EXPECT_GE(r.FirstCarsUpgrade, r.PanelOpened);
        EXPECT_GE(r.FirstParkingUpgrade, r.PanelOpened);
        EXPECT_GE(r.FirstShopUpgrade, r.PanelOpened);
        EXPECT_GT(Entered(r, 2), r.FirstShopUpgrade);
        EXPECT_LT(Entered(r, 2), TenMinutes);
        EXPECT_EQ(game.Game().Scenes().ActiveScene().Name(), "Level 2");
        // Money rose: the purchases were paid out of income.
        const GameData& data = GameEnvironment::Data;
        EXPECT_GT(data.TotalMoney, data.CurrentMoney);
        EXPECT_GE(r.Purchases, 3);
        EXPECT_GE(data.CarsLevel, 2);
        EXPECT_GE(data.ParkingLevel, 2);
        EXPECT_EQ(data.ShopLevel, 2);
        EXPECT_EQ(data.SpawnPeopleAmount, GameData().SpawnPeopleAmount + data.CarsLevel - 1);
        EXPECT_EQ(data.SpawnCarsAmount, GameData().SpawnCarsAmount + data.ParkingLevel - 1);
        EXPECT_LT(data.SpawnDelay, GameData().SpawnDelay);
        EXPECT_EQ(data.CurrentScene, "Level 2");
        EXPECT_TRUE(data.OnBoardingDone);

        // The last timed save is older than the game as it stands; the quit save writes what it is now.
        const std::optional<GameData> timed = Tessal::TessalSaveToJson::LoadData<GameData>(1, true);
        ASSERT_TRUE(timed.has_value());
        atQuit = data;
        game.Quit();
        EXPECT_NE(timed->TotalMoney, atQuit.TotalMoney) << "the quit save would not be told from a timed one";
        const std::optional<GameData> saved = Tessal::TessalSaveToJson::LoadData<GameData>(1, true);
        ASSERT_TRUE(saved.has_value());
        ExpectSameRecord(*saved, atQuit);
    }
    EXPECT_EQ(Log.Count(LogLevel::Error), 0);
    ASSERT_EQ(GameEnvironment::Data.TotalMoney, 0); // a new process starts from the default record

    // The second run, on the same folder: restored before the first frame, then "Level 2" is loaded.
    play::ScriptedGame again(8, IDLESHOP_CONTENT_DIR);
    ExpectSameRecord(GameEnvironment::Data, atQuit);
    again.Idle(1);
    ASSERT_EQ(again.Game().Scenes().ActiveScene().Name(), "Level 2");
    const CrowdSpawnerManager* waves = FindInScene<CrowdSpawnerManager>(again.Game());
    ASSERT_NE(waves, nullptr);
    EXPECT_TRUE(waves->GetGameObject().ActiveInHierarchy()) << "the waves run from the start";
    int groups = 0;
    for (const auto& root : again.Game().Scenes().ActiveScene().Roots())
        if (root->Name() == "Tutorial customers") {
            ++groups;
            EXPECT_FALSE(root->ActiveSelf()) << "the tutorial group is gone";
        }
    EXPECT_EQ(groups, 1);
    again.Idle(10); // no hand on the screen
    EXPECT_GE(again.Record().FirstCar, 0) << "a car comes by itself within ten seconds";
    ExpectSameRecord(GameEnvironment::Data, atQuit);
    EXPECT_EQ(again.Record().MoneyRuleBroken, "");
    EXPECT_EQ(Log.Count(LogLevel::Error), 0);
}

// The same player on to the last level: every level is entered in turn, none holds the game up for longer
// than ten game minutes, and the money rules hold at every frame of all five.
TEST_F(EndToEndTest, SweepingAndBuyingGoOnThroughEveryLevelToTheLastWithTheMoneyRulesHeld) {
    play::ScriptedGame game(7, IDLESHOP_CONTENT_DIR);
    game.PlayFor(5 * TenMinutes, [&] {
        return game.Record().HighestLevel == 5 && game.Now() > Entered(game.Record(), 5) + 60;
    });
    const play::PlayRecord& r = game.Record();
    EXPECT_EQ(r.MoneyRuleBroken, "");
    EXPECT_EQ(r.HighestLevel, 5);
    for (int level = 2; level <= 5; ++level) {
        SCOPED_TRACE("Level " + std::to_string(level));
        ASSERT_GE(Entered(r, level), 0);
        EXPECT_LT(Entered(r, level) - (level == 2 ? 0 : Entered(r, level - 1)), TenMinutes);
    }
    EXPECT_EQ(Log.Count(LogLevel::Error), 0);
    game.Quit();
}

} // namespace

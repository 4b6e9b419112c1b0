#include "game/startup/GameData.h"
#include "game/startup/GameEnvironment.h"
#include "game/startup/GameTestEnvironment.h"

#include <gtest/gtest.h>

namespace {

TEST(GameDataTest, NewRecordHoldsTheDefaults) {
    const GameData data;
    EXPECT_EQ(data.TotalMoney, 0);
    EXPECT_EQ(data.CurrentMoney, 0);
    EXPECT_EQ(data.SpawnDelay, 7.0f);
    EXPECT_EQ(data.SpawnCarsAmount, 1);
    EXPECT_EQ(data.SpawnPeopleAmount, 2);
    EXPECT_EQ(data.ParkingLevel, 1);
    EXPECT_EQ(data.CarsLevel, 1);
    EXPECT_EQ(data.ShopLevel, 1);
    EXPECT_EQ(data.CurrentScene, "Level 1");
    EXPECT_FALSE(data.OnBoardingDone);
}

TEST(GameDataTest, ReplacingTheLiveRecordMovesEveryLaterRead) {
    const GameData saved = GameEnvironment::Data;
    GameData restored;
    restored.CurrentMoney = 42;
    restored.CurrentScene = "Level 3";
    GameEnvironment::Data = restored;
    EXPECT_EQ(GameEnvironment::Data.CurrentMoney, 42);
    EXPECT_EQ(GameEnvironment::Data.CurrentScene, "Level 3");
    GameEnvironment::Data = GameData();
    EXPECT_EQ(GameEnvironment::Data.CurrentMoney, 0);
    GameEnvironment::Data = saved;
}

TEST(GameDataTest, SampleRecordsHoldTheirDefaults) {
    EXPECT_EQ(GameTestEnvironment::Data.Money, 0);
    EXPECT_EQ(GameTestEnvironment::Data.Damage, 5);
    EXPECT_EQ(GameTestEnvironment::Data.MoneyPerSecond, 0);
    EXPECT_TRUE(GameTestEnvironment::Settings.Bloom);
}

} // namespace

/*
 * Checks that assigning a whole record to the static live one is seen by later reads. The previous
 * record is put back at the end so that other tests are unaffected.
 */
#include "game/startup/GameData.h"
#include "game/startup/GameEnvironment.h"
#include "game/startup/GameTestEnvironment.h" // compiled here; nothing in the game uses it

#include <gtest/gtest.h>

namespace {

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

} // namespace

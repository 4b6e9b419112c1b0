// "Level 1" as shipped, started like the game starts, with the scripted player: the finger kept down and
// swept over the idle customers, every upgrade tapped as soon as it is affordable. The onboarding ends, the
// panel opens within the first minute and the shop upgrade is bought within five minutes; the money rules
// hold at every frame on the way.
#include "tests/game/startup/TempDataFolder.h"
#include "tests/support/ScriptedPlayer.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

class LevelOneEconomyTest : public ::testing::Test {
protected:
    LevelOneEconomyTest() { engine::Log::SetConsoleEnabled(false); }
    ~LevelOneEconomyTest() override { engine::Log::SetConsoleEnabled(true); }

    TempDataFolder Data;
};

TEST_F(LevelOneEconomyTest, ASweepingPlayerOpensThePanelInAMinuteAndBuysTheShopInFive) {
    play::ScriptedGame game(7, IDLESHOP_CONTENT_DIR);
    game.PlayFor(300, [] { return GameEnvironment::Data.ShopLevel > 1; });

    const play::PlayRecord& r = game.Record();
    EXPECT_EQ(r.MoneyRuleBroken, "");
    EXPECT_GT(r.OnBoardingEnded, 0);
    EXPECT_LT(r.OnBoardingEnded, 30);
    EXPECT_GT(r.PanelOpened, 0);
    EXPECT_LT(r.PanelOpened, 60);
    EXPECT_GT(r.FirstCarsUpgrade, 0);
    EXPECT_GT(r.FirstParkingUpgrade, 0);
    EXPECT_GT(r.FirstShopUpgrade, 0); // within the 300 s of the loop
    EXPECT_EQ(GameEnvironment::Data.CurrentScene, "Level 2");
}

} // namespace

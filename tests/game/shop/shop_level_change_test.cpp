// The shop upgrade on the real start-up: the Services template's level loader, which waits a quarter of a
// second before it loads, and the shipped panel tapped through the interface.
#include "game/GameSetUp.h"
#include "game/shop/UpgradeShopButton.h"
#include "game/startup/GameEnvironment.h"
#include "tests/game/startup/TempDataFolder.h"
#include "tests/support/ScriptedPlayer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ShopLevelChangeTest : public ::testing::Test {
protected:
    ShopLevelChangeTest() { engine::Log::SetConsoleEnabled(false); }
    ~ShopLevelChangeTest() override {
        _game.reset();
        play::ResetGameStatics();
        engine::Log::SetConsoleEnabled(true);
    }

    /// A saved game in "Level 1" with `money` to spend and the panel open, started as the executable
    /// starts it, stepped until the level has begun.
    void StartWith(int money) {
        GameData saved;
        saved.CurrentMoney = money;
        saved.TotalMoney = money;
        saved.OnBoardingDone = true;
        Launch();
        GameEnvironment::Data = saved;
        _game->Quit();
        Launch();
        ASSERT_EQ(GameEnvironment::Data.CurrentMoney, money);
        for (int i = 0; i < 120 && _game->Scenes().ActiveScene().Name() != "Level 1"; ++i)
            Step();
        ASSERT_EQ(_game->Scenes().ActiveScene().Name(), "Level 1");
        Step();
    }
    void Launch() {
        _game.reset();
        play::ResetGameStatics();
        engine::EngineOptions options;
        options.Seed = 3;
        _game = std::make_unique<engine::Engine>(options);
        SetUpGame(*_game, IDLESHOP_CONTENT_DIR);
        _game->Start();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            _game->Step(1.0f / 60);
    }
    /// A press on the shop button for a frame, then the release on it.
    void TapShopButton() {
        UpgradeShopButton* shop = nullptr;
        for (const auto& root : _game->Scenes().ActiveScene().Roots())
            if (shop == nullptr)
                shop = root->GetComponentInChildren<UpgradeShopButton>();
        ASSERT_NE(shop, nullptr);
        const auto* target = shop->GetGameObject().GetComponentInChildren<engine::Button>();
        ASSERT_NE(target, nullptr);
        const engine::Vector2 at = target->GetComponent<engine::RectTransform>()->WorldRect().Center();
        _game->GetInput().SetPointer(true, at);
        Step();
        _game->GetInput().SetPointer(false, at);
        Step();
    }

    TempDataFolder _data;
    engine::LogCapture _log;
    std::unique_ptr<engine::Engine> _game;
};

TEST_F(ShopLevelChangeTest, ASecondTapWhileTheNextLevelLoadsBuysNothing) {
    StartWith(2000);
    TapShopButton();
    EXPECT_EQ(GameEnvironment::Data.ShopLevel, 2);
    EXPECT_EQ(GameEnvironment::Data.CurrentMoney, 2000 - 340);
    Step(1);
    TapShopButton(); // three frames after the first, within the loader's quarter of a second
    EXPECT_EQ(_game->Scenes().ActiveScene().Name(), "Level 1");
    Step(60);
    EXPECT_EQ(_game->Scenes().ActiveScene().Name(), "Level 2");
    EXPECT_EQ(GameEnvironment::Data.ShopLevel, 2);
    EXPECT_EQ(GameEnvironment::Data.CurrentScene, "Level 2");
    EXPECT_EQ(GameEnvironment::Data.CurrentMoney, 2000 - 340);

    // In the new level the panel sells the next shop level again.
    TapShopButton();
    EXPECT_EQ(GameEnvironment::Data.ShopLevel, 3);
    EXPECT_EQ(GameEnvironment::Data.CurrentMoney, 2000 - 340 - 680);
    Step(60);
    EXPECT_EQ(_game->Scenes().ActiveScene().Name(), "Level 3");
    EXPECT_EQ(_log.Count(engine::LogLevel::Error), 0);
}

} // namespace

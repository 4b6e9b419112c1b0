// "Level 1" as shipped, started like the game starts, with a player who keeps the finger down and sweeps it
// over the idle customers, and buys every upgrade as soon as it is affordable: the onboarding ends, the panel
// opens within the first minute and the shop upgrade is bought within five minutes; the money rules hold at
// every frame on the way.
#include "game/GameSetUp.h"
#include "game/crowd/Crowd.h"
#include "game/idle_kit/IdleEvents.h"
#include "game/shop/Shop.h"
#include "game/shop/UpgradeCarsButton.h"
#include "game/shop/UpgradeParkingButton.h"
#include "game/shop/UpgradeShopButton.h"
#include "game/startup/GameEnvironment.h"
#include "tests/game/startup/TempDataFolder.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr float FrameTime = 1.0f / 60;

class LevelOneEconomyTest : public ::testing::Test {
protected:
    LevelOneEconomyTest() {
        engine::Log::SetConsoleEnabled(false);
        Reset();
    }
    ~LevelOneEconomyTest() override {
        Game.reset();
        Reset();
        engine::Log::SetConsoleEnabled(true);
    }
    static void Reset() {
        GameEnvironment::Data = GameData();
        IdleEvents::Meta::OnCoinsChanged.Clear();
        IdleEvents::Meta::OnCoinsPicked.Clear();
        Shop::OnCrowdShopping.Clear();
    }

    template <class T>
    std::vector<T*> Active() const {
        std::vector<T*> found;
        for (const auto& root : Game->Scenes().ActiveScene().Roots())
            for (T* c : root->GetComponentsInChildren<T>())
                found.push_back(c);
        return found;
    }
    /// The finger, down all the time, rests two frames on each idle customer in turn.
    void Sweep(long long frame) {
        if (frame % 2 != 0 || engine::Camera::Main() == nullptr)
            return;
        std::vector<Crowd*> idle;
        for (Crowd* c : Active<Crowd>())
            if (c->State() == CrowdState::Idle)
                idle.push_back(c);
        if (idle.empty())
            return;
        const Crowd& c = *idle[_next++ % idle.size()];
        const engine::Vector3 at = engine::Camera::Main()->WorldToScreenPoint(c.GetTransform().Position() +
                                                                              engine::Vector3{0, 1, 0});
        Game->GetInput().SetPointer(true, {at.x, at.y});
    }
    /// Whether the upgrade panel of the level's canvas is on screen.
    bool PanelShown() const {
        for (const auto& root : Game->Scenes().ActiveScene().Roots())
            if (root->Name() == "Canvas")
                if (const engine::Transform* area = root->GetTransform().Find("UpgradeArea"))
                    if (const engine::Transform* panel = area->Find("Buttons"))
                        return panel->GetGameObject().ActiveInHierarchy();
        return false;
    }
    /// Taps every button of type T that is on screen, as often as it buys something.
    template <class T>
    void BuyAll() {
        for (T* button : Active<T>())
            button->Button_OnClick();
    }

    TempDataFolder Data;
    std::unique_ptr<engine::Engine> Game;

private:
    std::size_t _next = 0;
};

TEST_F(LevelOneEconomyTest, ASweepingPlayerOpensThePanelInAMinuteAndBuysTheShopInFive) {
    engine::EngineOptions options;
    options.Seed = 7;
    Game = std::make_unique<engine::Engine>(options);
    SetUpGame(*Game, IDLESHOP_CONTENT_DIR);
    Game->Start();

    double onboarded = -1, panel = -1, cars = -1, parking = -1, shop = -1;
    int total = 0;
    for (long long frame = 0; frame < 60 * 300 && shop < 0; ++frame) {
        Sweep(frame);
        if (frame % 30 == 0 && panel >= 0) {
            BuyAll<UpgradeShopButton>();
            BuyAll<UpgradeCarsButton>();
            BuyAll<UpgradeParkingButton>();
        }
        Game->Step(FrameTime);
        const double now = Game->GetTime().Time;
        const GameData& data = GameEnvironment::Data;
        ASSERT_GE(data.TotalMoney, total) << "at " << now << " s";
        ASSERT_GE(data.CurrentMoney, 0) << "at " << now << " s";
        total = data.TotalMoney;
        if (onboarded < 0 && data.OnBoardingDone)
            onboarded = now;
        if (panel < 0 && PanelShown())
            panel = now;
        if (cars < 0 && data.CarsLevel > 1)
            cars = now;
        if (parking < 0 && data.ParkingLevel > 1)
            parking = now;
        if (shop < 0 && data.ShopLevel > 1)
            shop = now;
    }
    EXPECT_GT(onboarded, 0);
    EXPECT_LT(onboarded, 30);
    EXPECT_GT(panel, 0);
    EXPECT_LT(panel, 60);
    EXPECT_GT(cars, 0);
    EXPECT_GT(parking, 0);
    EXPECT_GT(shop, 0); // within the 300 s of the loop
    EXPECT_EQ(GameEnvironment::Data.CurrentScene, "Level 2");
}

} // namespace

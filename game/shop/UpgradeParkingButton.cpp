/*
 * Derives the price, tint and label from GameEnvironment::Data afresh on each call, so the button
 * holds no copy of money or level that a purchase would have to keep in step.
 */
#include "game/shop/UpgradeParkingButton.h"

#include "game/floating_text/InteractivityManager_UI.h"
#include "game/shop/UpgradeButtonSteps.h"
#include "game/startup/GameEnvironment.h"

#include <algorithm>

namespace {

// Added to SpawnDelay at each purchase: a delay of 2.0 becomes 1.8, unless SPAWN_DELAY_FLOOR is
// higher.
constexpr float DelayStep = -0.2f;

} // namespace

void UpgradeParkingButton::UpdateButtonVisuals() {
    BNUI_BaseIncrementalButton::UpdateButtonVisuals();
    backgroundImage->SetColor(CanPurchase() ? _defaultColor : UpgradeButtonSteps::Unaffordable);
    buyIndicator->SetActive(CanPurchase());
    if (UpgradeButtonSteps::ShopLevelReached(*UpgradeSO))
        GetGameObject().SetActive(false);
    levelCounter->SetText(UpgradeButtonSteps::LevelLabel(GameEnvironment::Data.ParkingLevel));
}

std::int32_t UpgradeParkingButton::CalculateCost() {
    return UpgradeSO->CalculateCost(GameEnvironment::Data.ParkingLevel);
}

bool UpgradeParkingButton::CanPurchase() {
    const std::int32_t price = CalculateCost();
    return GameEnvironment::Data.CurrentMoney >= price;
}

void UpgradeParkingButton::Purchase() {
    // Taken before ParkingLevel rises, or the next level's price would be charged: with cost_Base
    // 100 and cost_Multiplier 1.5, level 1 costs 150 and level 2 costs 225.
    const std::int32_t price = CalculateCost();
    UpgradeButtonSteps::Pay(price);
    GameEnvironment::Data.ParkingLevel = UpgradeButtonSteps::Raised(GameEnvironment::Data.ParkingLevel);
    InteractivityManager_UI::imui->PlayCanvas_SpawnBigText(1, "+MORE CARS!");
    GameData& data = GameEnvironment::Data;
    data.SpawnCarsAmount = UpgradeButtonSteps::Raised(data.SpawnCarsAmount);
    // The pause never goes below its floor, so the waves never wait a negative time.
    data.SpawnDelay = std::max(data.SpawnDelay + DelayStep, SPAWN_DELAY_FLOOR);
    UpdateButtonVisuals();
}

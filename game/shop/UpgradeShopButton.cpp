#include "game/shop/UpgradeShopButton.h"

#include "game/shop/UpgradeButtonSteps.h"
#include "game/startup/GameEnvironment.h"
#include "game/startup/LevelLoader.h"
#include "game/startup/ServiceLocator.h"

#include <string>

void UpgradeShopButton::UpdateButtonVisuals() {
    BNUI_BaseIncrementalButton::UpdateButtonVisuals();
    backgroundImage->SetColor(CanPurchase() ? _defaultColor : UpgradeButtonSteps::Unaffordable);
    buyIndicator->SetActive(CanPurchase());
    if (UpgradeButtonSteps::ShopLevelReached(*UpgradeSO))
        GetGameObject().SetActive(false);
    levelCounter->SetText(UpgradeButtonSteps::LevelLabel(UpgradeButtonSteps::ShopLevel()));
}

std::int32_t UpgradeShopButton::CalculateCost() {
    return UpgradeSO->CalculateCost(UpgradeButtonSteps::ShopLevel());
}

bool UpgradeShopButton::CanPurchase() {
    const std::int32_t price = CalculateCost();
    return GameEnvironment::Data.CurrentMoney >= price;
}

void UpgradeShopButton::Purchase() {
    const std::int32_t price = CalculateCost();
    UpgradeButtonSteps::Pay(price);
    GameData& data = GameEnvironment::Data;
    data.ShopLevel = UpgradeButtonSteps::Raised(UpgradeButtonSteps::ShopLevel());
    data.CurrentScene = "Level " + std::to_string(data.ShopLevel);
    // The new scene is asked for at once; the save manager writes the record on its own schedule.
    ServiceLocator::GetService<LevelLoader>().LoadLevel(data.CurrentScene);
    UpdateButtonVisuals();
}

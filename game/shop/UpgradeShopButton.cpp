#include "game/shop/UpgradeShopButton.h"

#include "game/shop/UpgradeButtonSteps.h"
#include "game/startup/GameEnvironment.h"
#include "game/startup/LevelLoader.h"
#include "game/startup/ServiceLocator.h"

#include <string>

namespace {

/// Whether the level loader is taking the game to another level; with no loader, nothing is.
bool LevelChangeUnderWay() {
    try {
        return ServiceLocator::GetService<LevelLoader>().IsLoading();
    } catch (const engine::Exception&) {
        return false;
    }
}

} // namespace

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
    // One shop purchase per level change: the old panel stays on screen while the next level loads.
    return GameEnvironment::Data.CurrentMoney >= price && !LevelChangeUnderWay();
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

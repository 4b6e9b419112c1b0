/*
 * Sells levels of CarsLevel: the current level sets the price, a purchase sends it through
 * OnCoinsPicked, then raises the level and SpawnPeopleAmount together and redraws the button.
 */
#include "game/shop/UpgradeCarsButton.h"

#include "game/floating_text/InteractivityManager_UI.h"
#include "game/shop/UpgradeButtonSteps.h"
#include "game/startup/GameEnvironment.h"

void UpgradeCarsButton::UpdateButtonVisuals() {
    BNUI_BaseIncrementalButton::UpdateButtonVisuals();
    backgroundImage->SetColor(CanPurchase() ? _defaultColor : UpgradeButtonSteps::Unaffordable);
    buyIndicator->SetActive(CanPurchase());
    if (UpgradeButtonSteps::ShopLevelReached(*UpgradeSO))
        GetGameObject().SetActive(false);
    levelCounter->SetText(UpgradeButtonSteps::LevelLabel(GameEnvironment::Data.CarsLevel));
}

std::int32_t UpgradeCarsButton::CalculateCost() {
    return UpgradeSO->CalculateCost(GameEnvironment::Data.CarsLevel);
}

bool UpgradeCarsButton::CanPurchase() {
    const std::int32_t price = CalculateCost();
    return GameEnvironment::Data.CurrentMoney >= price;
}

void UpgradeCarsButton::Purchase() {
    const std::int32_t price = CalculateCost();
    InteractivityManager_UI::imui->PlayCanvas_SpawnBigText(1, "+PEOPLE!");
    UpgradeButtonSteps::Pay(price);
    GameData& data = GameEnvironment::Data;
    data.CarsLevel = UpgradeButtonSteps::Raised(data.CarsLevel);
    data.SpawnPeopleAmount = UpgradeButtonSteps::Raised(data.SpawnPeopleAmount);
    // Pay changes the money before CarsLevel rises, so a redraw made by a money listener would
    // still show the old level's price; this one uses the new level and the reduced money.
    UpdateButtonVisuals();
}

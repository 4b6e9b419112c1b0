/*
 * Charges the player's saved money for a level held only in this object, so a new instance starts
 * again at the level 1 price.
 */
#include "game/shop/UpradeVideo1Button.h"

#include "game/shop/UpgradeButtonSteps.h"
#include "game/startup/GameEnvironment.h"

void UpradeVideo1Button::UpdateButtonVisuals() {
    BNUI_BaseIncrementalButton::UpdateButtonVisuals();
    backgroundImage->SetColor(CanPurchase() ? _defaultColor : UpgradeButtonSteps::Unaffordable);
    buyIndicator->SetActive(CanPurchase());
    levelCounter->SetText(UpgradeButtonSteps::LevelLabel(_level));
}

std::int32_t UpradeVideo1Button::CalculateCost() {
    return UpgradeSO->CalculateCost(_level);
}

bool UpradeVideo1Button::CanPurchase() {
    const std::int32_t price = CalculateCost();
    return GameEnvironment::Data.CurrentMoney >= price;
}

void UpradeVideo1Button::Purchase() {
    const std::int32_t price = CalculateCost();
    UpgradeButtonSteps::Pay(price);
    // Raised after paying, so the redraw shows the next price: with base 10 and multiplier 2, it
    // goes from 20 to 40.
    _level += 1;
    UpdateButtonVisuals();
}

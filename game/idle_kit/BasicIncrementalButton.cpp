/*
 * Prices the upgrade by this button's own level and pays from the shared static coin store, so
 * other buttons' purchases affect what it can afford.
 */
#include "game/idle_kit/BasicIncrementalButton.h"

#include "game/idle_kit/BasicIncrementalData.h"
#include "game/idle_kit/IdleEvents.h"

#include <string>

void BasicIncrementalButton::UpdateButtonVisuals() {
    BNUI_BaseIncrementalButton::UpdateButtonVisuals();
    levelCounter->SetText("Lvl <size=160%>" + std::to_string(_level));
}

std::int32_t BasicIncrementalButton::CalculateCost() {
    return UpgradeSO->CalculateCost(_level);
}

bool BasicIncrementalButton::CanPurchase() {
    return BasicIncrementalData::CurrentCoins >= CalculateCost();
}

void BasicIncrementalButton::Purchase() {
    const std::int32_t price = UpgradeSO->CalculateCost(_level);
    // The button writes the store itself; it does not go through OnCoinsPicked.
    BasicIncrementalData::CurrentCoins = ClampCoins(std::int64_t{BasicIncrementalData::CurrentCoins} - price);
    if (IdleEvents::Meta::OnCoinsChanged.HasSubscribers())
        IdleEvents::Meta::OnCoinsChanged.Raise();
    ++_level;
    // The raise above ran at the old level, so the labels are redrawn: after the first purchase
    // they show level 2 and its price.
    UpdateButtonVisuals();
}

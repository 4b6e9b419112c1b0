// The parking upgrade: each purchase starts one more car per wave (GameData::SpawnCarsAmount) and shortens
// the pause between waves by 0.2 s, never below SPAWN_DELAY_FLOOR. Priced and labelled by
// GameData::ParkingLevel; hidden once the shop level reaches its upgrade's MaxLevel.
#pragma once

#include "game/idle_kit/BNUI_BaseIncrementalButton.h"

#include <cstdint>

class UpgradeParkingButton : public BNUI_BaseIncrementalButton {
protected:
    /// Price label and shiny button (the base), tint, buy indicator, hiding, level label.
    void UpdateButtonVisuals() override;
    /// The upgrade's cost at the button's current level.
    std::int32_t CalculateCost() override;
    /// Whether GameData::CurrentMoney covers that cost.
    bool CanPurchase() override;
    /// Pays the cost and applies one level of the upgrade.
    void Purchase() override;
};

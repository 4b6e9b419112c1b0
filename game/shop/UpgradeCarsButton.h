// The cars upgrade: each purchase lets one car drop one more customer (GameData::SpawnPeopleAmount). Priced
// and labelled by GameData::CarsLevel; hidden once the shop level reaches its upgrade's MaxLevel.
#pragma once

#include "game/idle_kit/BNUI_BaseIncrementalButton.h"

#include <cstdint>

class UpgradeCarsButton : public BNUI_BaseIncrementalButton {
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

// The shop upgrade: each purchase raises GameData::ShopLevel and loads the level scene of the new shop level
// ("Level 2" after the first). Priced and labelled by the shop level; hidden once it reaches MaxLevel. While
// the level loader is taking the game to another level, it cannot be bought: one level per level change.
#pragma once

#include "game/idle_kit/BNUI_BaseIncrementalButton.h"

#include <cstdint>

class UpgradeShopButton : public BNUI_BaseIncrementalButton {
protected:
    /// Price label and shiny button (the base), tint, buy indicator, hiding, level label.
    void UpdateButtonVisuals() override;
    /// The upgrade's cost at the button's current level.
    std::int32_t CalculateCost() override;
    /// Whether GameData::CurrentMoney covers that cost and no level change is under way.
    bool CanPurchase() override;
    /// Pays the cost and applies one level of the upgrade.
    void Purchase() override;
};

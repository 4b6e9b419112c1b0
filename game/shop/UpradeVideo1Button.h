// The presentation's upgrade button: it charges its price like the others but raises only a level of its
// own, which starts at 1 with every creation and is never saved. It never hides.
#pragma once

#include "game/idle_kit/BNUI_BaseIncrementalButton.h"

#include <cstdint>

class UpradeVideo1Button : public BNUI_BaseIncrementalButton {
protected:
    /// Price label and shiny button (the base), tint, buy indicator, level label.
    void UpdateButtonVisuals() override;
    /// The upgrade's cost at the button's current level.
    std::int32_t CalculateCost() override;
    /// Whether GameData::CurrentMoney covers that cost.
    bool CanPurchase() override;
    /// Pays the cost and applies one level of the upgrade.
    void Purchase() override;

private:
    /// This button's own level: not an editor field, not saved.
    std::int32_t _level = 1;
};

// The kit sample's upgrade button: priced by its own level (1 at creation, never saved) and paid from the
// sample's coin store, BasicIncrementalData.
#pragma once

#include "game/idle_kit/BNUI_BaseIncrementalButton.h"

#include <cstdint>

class BasicIncrementalButton : public BNUI_BaseIncrementalButton {
protected:
    /// The base's visuals, then the level label.
    void UpdateButtonVisuals() override;
    /// The upgrade's price at the current level.
    std::int32_t CalculateCost() override;
    /// The store's coins cover the price.
    bool CanPurchase() override;
    /// Takes the price from the store, announces the change and goes up a level.
    void Purchase() override;

private:
    std::int32_t _level = 1;
};

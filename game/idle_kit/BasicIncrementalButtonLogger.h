// The kit sample's logging upgrade button: a BasicIncrementalButton that also writes its editor-set text
// to the log at each purchase.
#pragma once

#include "game/idle_kit/BNUI_BaseIncrementalButton.h"

#include <cstdint>
#include <string>

class BasicIncrementalButtonLogger : public BNUI_BaseIncrementalButton {
public:
    /// The editor fields: the base's, then the text to log.
    template <class Visitor>
    void Reflect(Visitor& v) {
        BNUI_BaseIncrementalButton::Reflect(v);
        v("TextToLogOnPurchase", TextToLogOnPurchase);
    }

protected:
    /// The base's visuals, then the level label.
    void UpdateButtonVisuals() override;
    /// The upgrade's price at the current level.
    std::int32_t CalculateCost() override;
    /// The store's coins cover the price.
    bool CanPurchase() override;
    /// Takes the price from the store, announces the change, logs the text and goes up a level.
    void Purchase() override;

private:
    std::string TextToLogOnPurchase;
    std::int32_t _level = 1;
};

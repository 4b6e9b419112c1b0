// The kit sample's coin counter: at each money change it plays the base's feedback, then shows the sample
// store's coins in the short money format.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/idle_kit/BNUI_BaseCoinCounter.h"

class BasicIncrementalCounter : public BNUI_BaseCoinCounter {
public:
    /// The editor fields: the base's, then the coin label.
    template <class Visitor>
    void Reflect(Visitor& v) {
        BNUI_BaseCoinCounter::Reflect(v);
        v("CoinText", CoinText);
    }

protected:
    void CoinsChanged() override;

private:
    engine::Ref<engine::Text> CoinText;
};

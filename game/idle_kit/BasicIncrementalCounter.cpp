/*
 * Extends the base's money-change handler: the feedback starts first, then the label is rewritten
 * from the static coin store.
 */
#include "game/idle_kit/BasicIncrementalCounter.h"

#include "game/idle_kit/BMeta_LargeNumberWrapper.h"
#include "game/idle_kit/BasicIncrementalData.h"

using Brennow::Meta::BMeta_LargeNumberWrapper;

void BasicIncrementalCounter::CoinsChanged() {
    BNUI_BaseCoinCounter::CoinsChanged();
    CoinText->SetText(BMeta_LargeNumberWrapper::WrapToCurrency(BasicIncrementalData::CurrentCoins));
}

/*
 * Keeps the coin total: a pickup passes through ChangeCoinsBy, which clamps the sum, to SetCoins,
 * which stores and announces it.
 */
#include "game/idle_kit/BasicIncrementalData.h"

#include "game/idle_kit/IdleEvents.h"

namespace {

void AnnounceCoinsChanged() {
    if (IdleEvents::Meta::OnCoinsChanged.HasSubscribers())
        IdleEvents::Meta::OnCoinsChanged.Raise();
}

} // namespace

void BasicIncrementalData::OnEnable() {
    IdleEvents::Meta::OnCoinsPicked.Subscribe(this, &BasicIncrementalData::CoinPicked);
}

void BasicIncrementalData::OnDisable() {
    IdleEvents::Meta::OnCoinsPicked.Unsubscribe(this, &BasicIncrementalData::CoinPicked);
}

void BasicIncrementalData::Start() {
    CurrentCoins = 0;
    AnnounceCoinsChanged();
}

void BasicIncrementalData::CoinPicked(std::int32_t amount) {
    ChangeCoinsBy(amount);
}

void BasicIncrementalData::ChangeCoinsBy(std::int32_t addCoinsVal) {
    // Added in 64 bits so the sum cannot overflow before the clamp: 2147483647 plus 10 stays
    // 2147483647.
    SetCoins(ClampCoins(std::int64_t{CurrentCoins} + addCoinsVal));
}

void BasicIncrementalData::SetCoins(std::int32_t SetValue) {
    // Stored before the announcement, because handlers read CurrentCoins.
    CurrentCoins = SetValue;
    AnnounceCoinsChanged();
}

// The kit sample's coin store: the sample's coins, one static amount. While enabled it applies the amounts
// announced on IdleEvents::Meta::OnCoinsPicked; every change it makes is announced on OnCoinsChanged. Its
// first frame starts the coins at 0.
#pragma once

#include "engine/core/Component.h"

#include <algorithm>
#include <cstdint>
#include <limits>

class BasicIncrementalData : public engine::Component {
public:
    /// The sample's coins; 0 when the process starts, and again at each store's first frame.
    static inline std::int32_t CurrentCoins = 0;

    /// Applies a picked-up amount once (the OnCoinsPicked handler).
    void CoinPicked(std::int32_t amount);
    /// Adds `addCoinsVal` to the coins.
    void ChangeCoinsBy(std::int32_t addCoinsVal);
    /// Sets the coins, then announces the change.
    void SetCoins(std::int32_t SetValue);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
};

/// A sum of coins held to the int range: the sample's coins stop at the limits instead of wrapping around.
constexpr std::int32_t ClampCoins(std::int64_t coins) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(coins, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

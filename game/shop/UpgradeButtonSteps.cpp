#include "game/shop/UpgradeButtonSteps.h"

#include "game/idle_kit/IdleEvents.h"
#include "game/idle_kit/IncrementalUpgradeSO.h"
#include "game/shop/SaturatingAdd.h"
#include "game/startup/GameEnvironment.h"

#include <algorithm>
#include <limits>

namespace UpgradeButtonSteps {

void Pay(std::int32_t price) {
    // The lowest price has no negation in an int: it pays out the most an int holds.
    const std::int32_t delta =
        price == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::max() : -price;
    if (IdleEvents::Meta::OnCoinsPicked.HasSubscribers())
        IdleEvents::Meta::OnCoinsPicked.Raise(delta);
}

bool ShopLevelReached(const IncrementalUpgradeSO& upgrade) {
    return ShopLevel() >= upgrade.MaxLevel;
}

std::int32_t ShopLevel() {
    return std::max(GameEnvironment::Data.ShopLevel, 1);
}

std::int32_t Raised(std::int32_t level) {
    return SaturatingAdd(level, 1);
}

std::string LevelLabel(std::int32_t level) {
    return "Lvl <size=160%>" + std::to_string(level);
}

} // namespace UpgradeButtonSteps

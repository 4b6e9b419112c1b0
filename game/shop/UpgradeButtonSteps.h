// Steps that the game's upgrade buttons share: paying a price into the money keeper, the unaffordable tint
// and the level label.
#pragma once

#include "engine/math/Color.h"

#include <cstdint>
#include <string>

class IncrementalUpgradeSO;

namespace UpgradeButtonSteps {

/// The tint of a button the player cannot afford: opaque mid grey.
inline constexpr engine::Color Unaffordable{0.5f, 0.5f, 0.5f, 1};

/// Announces minus `price` on IdleEvents::Meta::OnCoinsPicked, when it has listeners.
void Pay(std::int32_t price);
/// True once the shop level (ShopLevel()) has reached the upgrade's MaxLevel.
bool ShopLevelReached(const IncrementalUpgradeSO& upgrade);
/// GameData::ShopLevel, where a restored level below 1 counts as 1.
std::int32_t ShopLevel();
/// `level` + 1, held at the int limit as money is.
std::int32_t Raised(std::int32_t level);
/// "Lvl <size=160%>" followed by the level in decimal digits.
std::string LevelLabel(std::int32_t level);

} // namespace UpgradeButtonSteps

// Compiled without floating-point contraction (game/CMakeLists.txt): every step is rounded to float on its
// own, so the prices are the same on every machine.
#include "game/idle_kit/IncrementalUpgradeSO.h"

#include <cmath>

namespace {

// Nearest whole number, ties to even, as a float.
float RoundToEven(float x) {
    double whole = 0;
    const double fraction = std::modf(static_cast<double>(x), &whole);
    if (x >= 0) {
        if (fraction == 0.5)
            return static_cast<float>(std::fmod(whole, 2.0) == 0 ? whole : whole + 1);
        return std::floor(x + 0.5f);
    }
    // Negative, or NaN.
    if (fraction == -0.5)
        return static_cast<float>(std::fmod(whole, 2.0) == 0 ? whole : whole - 1);
    return std::ceil(x - 0.5f);
}

std::int32_t SaturatingInt(float value) {
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0f) // +infinity too: an overflowing level is never cheap
        return 2147483647;
    if (value < -2147483648.0f)
        return -2147483647 - 1;
    return static_cast<std::int32_t>(value);
}

} // namespace

std::int32_t IncrementalUpgradeSO::CalculateCost(std::int32_t amount) const {
    const float level = static_cast<float>(amount);
    const float power = std::pow(cost_Multiplier, level);
    float x = power * static_cast<float>(cost_Base);
    x = x * 100.0f;
    const float hundredths = RoundToEven(x) / 100.0f;
    return SaturatingInt(std::ceil(hundredths));
}

#include "game/idle_kit/BMeta_LargeNumberWrapper.h"

#include "engine/text/Culture.h"
#include "engine/text/NumberFormat.h"

#include <cmath>

namespace Brennow::Meta {

using engine::Culture;
using engine::FormatFixed;

namespace {

constexpr double PlainBelow = 10000.0;

} // namespace

std::string BMeta_LargeNumberWrapper::WrapToCurrency(std::int32_t value) {
    if (value < 10000)
        return FormatFixed(value, 0, Culture::Current());
    std::size_t index = 0;
    while (value >= 1000) {
        value /= 1000;
        ++index;
    }
    return FormatFixed(value, 0, Culture::EnUS()) + std::string(mySuffixes[index]);
}

std::string BMeta_LargeNumberWrapper::WrapToCurrency(double value) {
    if (value < PlainBelow)
        return FormatFixed(value, 0, Culture::Current());
    return WrapToCurrencyCPS(value);
}

std::string BMeta_LargeNumberWrapper::WrapToCurrencyCPS(double value) {
    // +infinity would never leave the divisions; it has no suffix that means anything either.
    if (value == INFINITY)
        return Culture::EnUS().PositiveInfinitySymbol;
    std::size_t index = 0;
    // Past "Tg" the reduced value keeps its size rather than reading past the table.
    while (value >= 1000.0 && index + 1 < mySuffixes.size()) {
        value /= 1000.0;
        ++index;
    }
    const double fraction = std::fmod(value, 1.0); // NaN for NaN and -infinity: not zero
    const int decimals = fraction != 0 ? 1 : 0;
    return FormatFixed(value, decimals, Culture::EnUS()) + std::string(mySuffixes[index]);
}

} // namespace Brennow::Meta

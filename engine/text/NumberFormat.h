// Number to text in a culture, with the rounding rules of .NET Core 3.0 and later.
#pragma once

#include "engine/text/Culture.h"

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// Fixed point, the "F<decimals>" format (decimals 0..99): no group separators, rounded from the exact binary
/// value with midpoints away from zero (2.5 -> "3", 0.25 -> "0.3" with one decimal). A negative value keeps
/// its sign even when it rounds to zero (-0.4 -> "-0"). NaN and infinities give the culture's symbols.
std::string FormatFixed(double value, int decimals, const Culture& culture);
std::string FormatFixed(float value, int decimals, const Culture& culture);
/// Integers in "F<decimals>": the digits, then the decimal separator and `decimals` zeros.
std::string FormatFixedInteger(int64_t value, int decimals, const Culture& culture);
template <std::signed_integral T>
std::string FormatFixed(T value, int decimals, const Culture& culture) {
    return FormatFixedInteger(value, decimals, culture);
}

/// The custom pattern of `minDigits` zeros ("00", "000"): at least that many digits, zero-padded, the minus
/// sign first (-5 with "00" -> "-05").
std::string FormatDigitsInteger(int64_t value, int minDigits, const Culture& culture);
template <std::signed_integral T>
std::string FormatDigits(T value, int minDigits, const Culture& culture) {
    return FormatDigitsInteger(value, minDigits, culture);
}
/// The same pattern for floating point: rounded to 15 (double) or 7 (float) significant digits, then to a
/// whole number with halves away from zero; no minus sign when the result is zero (-0.4 with "000" -> "000").
std::string FormatDigits(double value, int minDigits, const Culture& culture);
std::string FormatDigits(float value, int minDigits, const Culture& culture);

/// The default text of a number (what ToString() gives): integers in plain decimal; floating point as the
/// shortest text that reads back to the same value, in exponent form ("1E-05", "1E+15") when the decimal
/// exponent is below -4, or at least 15 (7 for float) and at least the number of digits. -0.0 gives "-0".
std::string FormatGeneral(double value, const Culture& culture);
std::string FormatGeneral(float value, const Culture& culture);
std::string FormatGeneralInteger(int64_t value, const Culture& culture);
template <std::signed_integral T>
std::string FormatGeneral(T value, const Culture& culture) {
    return FormatGeneralInteger(value, culture);
}

} // namespace engine

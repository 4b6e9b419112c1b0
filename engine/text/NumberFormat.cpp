/*
 * Turns numbers into culture text in two stages: std::to_chars gives plain ASCII digits of the
 * magnitude, then string operations round, pad and insert the culture's sign and separators. The
 * fixed format works from the exact binary expansion, the general format from the shortest
 * round-trip digits, and the zero-padded format from a fixed count of significant digits. In each
 * floating point path the count is checked first, where there is one, and NaN and infinities leave
 * before any digits are made, because the digit code expects finite values. Integers skip
 * std::to_chars and rounding altogether.
 */
#include "engine/text/NumberFormat.h"

#include "engine/core/Exceptions.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>

namespace engine {

namespace {

// Upper limit for decimals and for minimum digits alike; CheckCount throws above it.
constexpr int MaxDecimals = 99;

void CheckCount(int count, int min, const char* what) {
    if (count < min || count > MaxDecimals)
        throw ArgumentException(std::string(what) + " must be between " + std::to_string(min) + " and " +
                                std::to_string(MaxDecimals) + ", got " + std::to_string(count));
}

// NaN and the infinities; false for finite values.
bool SpecialValue(double value, const Culture& culture, std::string& out) {
    if (std::isnan(value))
        out = culture.NaNSymbol;
    else if (std::isinf(value))
        out = value > 0 ? culture.PositiveInfinitySymbol : culture.NegativeInfinitySymbol;
    else
        return false;
    return true;
}

// Number of decimal places in the exact decimal expansion of a finite, non-negative double.
int ExactFractionDigits(double value) {
    if (value == 0)
        return 0;
    int exponent = 0;
    double mantissa = std::frexp(value, &exponent);
    // The mantissa lies in [0.5, 1), so scaling by 2^53 gives a whole number without loss.
    // Dropping its trailing zero bits leaves an odd number over 2^k, which needs exactly k
    // decimals. For 0.375 the mantissa is 0.75 and the exponent -1, the bits are 3 x 2^51, and 53
    // + 1 - 51 = 3 decimals.
    auto bits = static_cast<uint64_t>(std::ldexp(mantissa, 53));
    int digits = 53 - exponent - std::countr_zero(bits);
    return std::max(0, digits);
}

// Adds one to a string of decimal digits; returns true when it grew by a leading 1.
bool Increment(std::string& digits) {
    // The carry runs from the right through the nines: "199" becomes "200" at the same length,
    // while "99" becomes "00" and then grows to "100".
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
    return true;
}

// Digits and decimal exponent of `value` in scientific form: value = d.ddd x 10^exponent.
// `precision` < 0 asks for the shortest round-trip digits.
template <class T>
void Scientific(T value, int precision, std::string& digits, int& exponent) {
    std::array<char, 64> buffer{};
    auto result = precision < 0 ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                                std::chars_format::scientific)
                                : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                                std::chars_format::scientific, precision);
    std::string_view text(buffer.data(), static_cast<size_t>(result.ptr - buffer.data()));
    // The 'e' is there for finite values only, so callers must filter NaN and infinities with
    // SpecialValue first.
    size_t e = text.find('e');
    digits.clear();
    for (char c : text.substr(0, e))
        if (c != '.')
            digits.push_back(c);
    std::string_view exp = text.substr(e + 1);
    // std::from_chars accepts a minus sign but not a plus sign, so "+05" has to lose its plus to
    // be read.
    if (!exp.empty() && exp.front() == '+')
        exp.remove_prefix(1);
    std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
}

std::string UnsignedDigits(int64_t value) {
    // Negating INT64_MIN directly would overflow. Adding one first keeps the negation in range,
    // and the one is given back in unsigned arithmetic, which yields 2^63.
    uint64_t magnitude = value < 0 ? static_cast<uint64_t>(-(value + 1)) + 1 : static_cast<uint64_t>(value);
    return std::to_string(magnitude);
}

std::string PadDigits(std::string digits, int minDigits) {
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
    return digits;
}

// Lays out the shortest digits either plainly or with an exponent. `defaultPrecision` does not
// round anything; it only moves the point where large values switch to the exponent form.
template <class T>
std::string General(T value, int defaultPrecision, const Culture& culture) {
    std::string out;
    if (SpecialValue(value, culture, out))
        return out;
    // signbit also sees the sign of -0.0, which a comparison with zero would miss.
    if (std::signbit(value))
        out = culture.NegativeSign;
    std::string digits;
    int exponent = 0;
    Scientific(std::fabs(value), -1, digits, exponent);
    const int count = static_cast<int>(digits.size());
    const int scale = exponent + 1; // value = 0.ddd x 10^scale
    // For doubles, 1e14 has scale 15 and stays plain, while 1e15 has scale 16 and becomes "1E+15".
    // At the small end 0.0001 has scale -3 and stays plain, and 0.00001 has scale -4 and becomes
    // "1E-05".
    if (scale > std::max(count, defaultPrecision) || scale < -3) {
        out += digits[0];
        if (count > 1)
            out += culture.DecimalSeparator + digits.substr(1);
        out += 'E';
        out += exponent < 0 ? culture.NegativeSign : culture.PositiveSign;
        out += PadDigits(std::to_string(std::abs(exponent)), 2);
    } else if (scale <= 0) {
        // 0.05 has the digit "5" and scale -1, so one zero goes between the separator and the
        // digit.
        out += "0" + culture.DecimalSeparator + std::string(static_cast<size_t>(-scale), '0') + digits;
    } else if (scale >= count) {
        out += digits + std::string(static_cast<size_t>(scale - count), '0');
    } else {
        out += digits.substr(0, static_cast<size_t>(scale)) + culture.DecimalSeparator +
               digits.substr(static_cast<size_t>(scale));
    }
    return out;
}

template <class T>
std::string CustomDigits(T value, int significant, int minDigits, const Culture& culture) {
    CheckCount(minDigits, 1, "The number of digits");
    std::string out;
    if (SpecialValue(value, culture, out))
        return out;
    std::string digits;
    int exponent = 0;
    // The precision counts digits after the first one, hence the minus one. This is the first of
    // two roundings: 0.49999999999999994 becomes 0.500000000000000 at 15 digits, and the second
    // step then makes it "1".
    Scientific(std::fabs(value), significant - 1, digits, exponent);
    // Round the significant digits to a whole number, halves up.
    const int whole = exponent + 1;
    std::string integer;
    if (whole <= 0) {
        // With `whole` 0 the value is in [0.1, 1) and its first digit decides the rounding; below
        // that it is under a half and gives zero.
        integer.push_back(whole == 0 && digits[0] >= '5' ? '1' : '0');
    } else if (whole >= static_cast<int>(digits.size())) {
        integer = digits + std::string(static_cast<size_t>(whole) - digits.size(), '0');
    } else {
        // The growth that Increment reports needs no handling here, since a longer whole number
        // such as "99" to "100" is already the right text.
        integer = digits.substr(0, static_cast<size_t>(whole));
        if (digits[static_cast<size_t>(whole)] >= '5')
            Increment(integer);
    }
    // The second bound keeps the last digit when all are zeros, so the text never becomes empty.
    integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size() - 1));
    // The sign is decided after rounding, unlike in FormatFixed, so a negative value that rounds
    // to zero loses its minus.
    if (std::signbit(value) && integer != "0")
        out = culture.NegativeSign;
    return out + PadDigits(integer, minDigits);
}

} // namespace

std::string FormatFixed(double value, int decimals, const Culture& culture) {
    CheckCount(decimals, 0, "The number of decimals");
    std::string out;
    if (SpecialValue(value, culture, out))
        return out;
    // The exact expansion has at most 309 integer and 1074 fraction digits.
    const double magnitude = std::fabs(value);
    const int exact = ExactFractionDigits(magnitude);
    std::array<char, 1536> buffer{};
    // Asking for at least the exact number of decimals keeps std::to_chars from rounding, as it
    // would round ties to even. The rounding below sees every digit instead: 0.125 with two
    // decimals has the fraction "125", the third digit is 5, and "012" becomes "013", giving
    // "0.13".
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                std::chars_format::fixed, std::max(exact, decimals));
    std::string_view text(buffer.data(), static_cast<size_t>(result.ptr - buffer.data()));
    size_t point = text.find('.');
    std::string integer(text.substr(0, point));
    std::string fraction(point == std::string_view::npos ? std::string_view() : text.substr(point + 1));
    if (static_cast<int>(fraction.size()) > decimals) {
        // The expansion is exact, so a next digit of 5 or more is at or past the midpoint: away from zero.
        bool up = fraction[static_cast<size_t>(decimals)] >= '5';
        fraction.resize(static_cast<size_t>(decimals));
        if (up) {
            // Both parts are joined so that a carry can cross the point. 9.96 with one decimal
            // gives "99", which grows to "100"; the integer part takes the extra digit and becomes
            // "10", leaving "0" as the fraction.
            std::string all = integer + fraction;
            bool grew = Increment(all);
            integer = all.substr(0, integer.size() + (grew ? 1 : 0));
            fraction = all.substr(integer.size());
        }
    }
    if (std::signbit(value))
        out = culture.NegativeSign;
    out += integer;
    if (decimals > 0)
        out += culture.DecimalSeparator + fraction;
    return out;
}

std::string FormatFixed(float value, int decimals, const Culture& culture) {
    // Widening a float to double is exact, so the digits are still those of the float's own binary
    // value.
    return FormatFixed(static_cast<double>(value), decimals, culture);
}

std::string FormatFixedInteger(int64_t value, int decimals, const Culture& culture) {
    CheckCount(decimals, 0, "The number of decimals");
    std::string out = value < 0 ? culture.NegativeSign : std::string();
    out += UnsignedDigits(value);
    if (decimals > 0)
        out += culture.DecimalSeparator + std::string(static_cast<size_t>(decimals), '0');
    return out;
}

std::string FormatDigitsInteger(int64_t value, int minDigits, const Culture& culture) {
    CheckCount(minDigits, 1, "The number of digits");
    return (value < 0 ? culture.NegativeSign : std::string()) + PadDigits(UnsignedDigits(value), minDigits);
}

std::string FormatDigits(double value, int minDigits, const Culture& culture) {
    return CustomDigits(value, 15, minDigits, culture);
}

std::string FormatDigits(float value, int minDigits, const Culture& culture) {
    return CustomDigits(value, 7, minDigits, culture);
}

std::string FormatGeneral(double value, const Culture& culture) {
    return General(value, 15, culture);
}

std::string FormatGeneral(float value, const Culture& culture) {
    // The value must stay a float here: the shortest digits of 0.1f are "0.1", but widened to
    // double they would be "0.10000000149011612".
    return General(value, 7, culture);
}

std::string FormatGeneralInteger(int64_t value, const Culture& culture) {
    return (value < 0 ? culture.NegativeSign : std::string()) + UnsignedDigits(value);
}

} // namespace engine

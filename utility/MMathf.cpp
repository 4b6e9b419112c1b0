// Constants, elementary functions, sign, clamping, rounding and wrapping.
#include "utility/MMathf.h"

#include "engine/core/Exceptions.h"

#include <cmath>

namespace Tessal {

namespace detail {

float SmallestKeptFloat() {
    // Halving the smallest normal float gives a subnormal, unless the processor flushes it (or reads it) as
    // 0.
    volatile float smallestNormal = std::numeric_limits<float>::min();
    // The volatile variables keep the division and the test at run time; folded by the compiler,
    // they would not show how the processor treats subnormals.
    volatile float half = smallestNormal / 2.0f;
    return half > 0.0f ? std::numeric_limits<float>::denorm_min() : std::numeric_limits<float>::min();
}

// Half of an even integer has no fraction: 4 gives 2 and passes, 3 gives 1.5, which truncates to 1
// and fails.
bool IsEven(double integral) {
    return std::trunc(integral * 0.5) == integral * 0.5;
}

// Works in double so that adding 0.5 cannot round a value just below a tie up to the next integer,
// as it can in float. An exact tie goes to the even neighbour: 2.5 splits into 2 and 0.5 and gives
// 2, while 3.5 gives 4. NaN fails the >= test and leaves through the negative branch still as NaN.
double RoundHalfEven(float value) {
    double x = value;
    double i = std::trunc(x);
    double f = x - i;
    if (value >= 0.0f) {
        if (f != 0.5)
            return std::floor(x + 0.5);
        return IsEven(i) ? i : i + 1.0;
    }
    if (f != -0.5)
        return std::ceil(x - 0.5);
    return IsEven(i) ? i : i - 1.0;
}

// The range checks must come before the cast, because converting an out-of-range or NaN double to
// an integer is undefined. NaN needs its own test since it fails both comparisons.
std::int32_t SaturateToInt(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0)
        return std::numeric_limits<std::int32_t>::max();
    // Strict, unlike the upper test: -2147483648 fits in an int32, whereas 2147483648 is one too
    // many.
    if (value < -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

} // namespace detail

detail::KeptEpsilon::operator float() const {
    // The language initialises a local static once, even if several threads arrive together, so
    // the probe runs a single time.
    static const float value = SmallestKeptFloat();
    return value;
}

// Elementary functions.

float MMathf::Sqrt(float value) {
    return std::sqrt(value);
}
float MMathf::Pow(float base, float exponent) {
    return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}
float MMathf::Exp(float power) {
    return static_cast<float>(std::exp(static_cast<double>(power)));
}

float MMathf::Log(float value, float base) {
    double a = value, b = base;
    if (std::isnan(a))
        return value;
    if (std::isnan(b))
        return base;
    // The logarithm of 1 is 0, so the division below would give an infinity for most values; NaN
    // is returned instead.
    if (b == 1.0)
        return std::numeric_limits<float>::quiet_NaN();
    // For these bases the divisor is infinite and a finite logarithm would come out as 0, so NaN
    // is returned. A value of 1 is let through and still gives zero.
    if (a != 1.0 && (b == 0.0 || b == std::numeric_limits<double>::infinity()))
        return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(std::log(a) / std::log(b));
}

float MMathf::Log(float value) {
    return static_cast<float>(std::log(static_cast<double>(value)));
}
float MMathf::Log10(float value) {
    return static_cast<float>(std::log10(static_cast<double>(value)));
}
float MMathf::Sin(float angRad) {
    return static_cast<float>(std::sin(static_cast<double>(angRad)));
}
float MMathf::Cos(float angRad) {
    return static_cast<float>(std::cos(static_cast<double>(angRad)));
}
float MMathf::Tan(float angRad) {
    return static_cast<float>(std::tan(static_cast<double>(angRad)));
}
float MMathf::Asin(float value) {
    return static_cast<float>(std::asin(static_cast<double>(value)));
}
float MMathf::Acos(float value) {
    return static_cast<float>(std::acos(static_cast<double>(value)));
}
float MMathf::Atan(float value) {
    return static_cast<float>(std::atan(static_cast<double>(value)));
}
float MMathf::Atan2(float y, float x) {
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}
// Where the sine is 0 the IEEE division gives an infinity. Sec and Cot divide in the same way.
float MMathf::Csc(float x) {
    return 1.0f / Sin(x);
}
float MMathf::Sec(float x) {
    return 1.0f / Cos(x);
}
float MMathf::Cot(float x) {
    return 1.0f / Tan(x);
}
float MMathf::Ver(float x) {
    return 1.0f - Cos(x);
}
float MMathf::Cvs(float x) {
    return 1.0f - Sin(x);
}
float MMathf::Crd(float x) {
    return 2.0f * Sin(x * 0.5f);
}

// Absolute value and sign.

float MMathf::Abs(float value) {
    return std::fabs(value);
}
std::int32_t MMathf::Abs(std::int32_t value) {
    // Negating INT32_MIN would overflow, which is undefined for signed integers, so it is caught
    // before the negation.
    if (value == std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::max();
    return value < 0 ? -value : value;
}
engine::Vector2 MMathf::Abs(engine::Vector2 v) {
    return {Abs(v.x), Abs(v.y)};
}
engine::Vector3 MMathf::Abs(engine::Vector3 v) {
    return {Abs(v.x), Abs(v.y), Abs(v.z)};
}
engine::Vector4 MMathf::Abs(engine::Vector4 v) {
    return {Abs(v.x), Abs(v.y), Abs(v.z), Abs(v.w)};
}

std::int32_t MMathf::Sign(float value) {
    return value >= 0.0f ? 1 : -1;
}
std::int32_t MMathf::Sign(std::int32_t value) {
    return value < 0 ? -1 : 1;
}
std::int32_t MMathf::SignWithZero(std::int32_t value) {
    return value == 0 ? 0 : Sign(value);
}
// The comparison is strict, so an epsilon of 0 never gives 0, and a value of 0 then gives 1. NaN
// also fails it and gives -1 through Sign.
std::int32_t MMathf::SignWithZero(float value, float epsilon) {
    return Abs(value) < epsilon ? 0 : Sign(value);
}

// Clamping, minimum and maximum.

float MMathf::Clamp(float value, float min, float max) {
    // The upper bound is applied last and wins when the bounds are crossed: Clamp(5, 10, 3) first
    // becomes 10, then 3. NaN fails both tests and is returned unchanged.
    if (value < min)
        value = min;
    if (value > max)
        value = max;
    return value;
}

std::int32_t MMathf::Clamp(std::int32_t value, std::int32_t min, std::int32_t max) {
    if (value < min)
        value = min;
    if (value > max)
        value = max;
    return value;
}

float MMathf::Clamp01(float value) {
    // Using <= rather than < also turns -0 into +0. NaN reaches the last return unchanged.
    if (value <= 0.0f)
        return 0.0f;
    if (value > 1.0f)
        return 1.0f;
    return value;
}

float MMathf::ClampNeg1to1(float value) {
    if (value < -1.0f)
        value = -1.0f;
    if (value > 1.0f)
        value = 1.0f;
    return value;
}

float MMathf::Min(float a, float b) {
    return a < b ? a : b;
}
// With NaN the order of the arguments matters: Min(NaN, 1, 2) gives 1, but Min(1, 2, NaN) gives
// NaN.
float MMathf::Min(float a, float b, float c) {
    return Min(Min(a, b), c);
}
float MMathf::Min(float a, float b, float c, float d) {
    return Min(Min(a, b), Min(c, d));
}
float MMathf::Max(float a, float b) {
    return a > b ? a : b;
}
float MMathf::Max(float a, float b, float c) {
    return Max(Max(a, b), c);
}
float MMathf::Max(float a, float b, float c, float d) {
    return Max(Max(a, b), Max(c, d));
}
std::int32_t MMathf::Min(std::int32_t a, std::int32_t b) {
    return a < b ? a : b;
}
std::int32_t MMathf::Min(std::int32_t a, std::int32_t b, std::int32_t c) {
    return Min(Min(a, b), c);
}
std::int32_t MMathf::Max(std::int32_t a, std::int32_t b) {
    return a > b ? a : b;
}
std::int32_t MMathf::Max(std::int32_t a, std::int32_t b, std::int32_t c) {
    return Max(Max(a, b), c);
}

namespace {
// Must run before values[0] is read in the span overloads, since indexing an empty span is
// undefined.
void RequireElements(std::size_t count) {
    if (count == 0)
        throw engine::InvalidOperationException("Sequence contains no elements");
}
} // namespace

float MMathf::Min(std::span<const float> values) {
    RequireElements(values.size());
    float result = values[0];
    for (float v : values) {
        // Without this test a NaN in the middle would be skipped, because v < result is false for
        // it.
        if (std::isnan(v))
            return v;
        if (v < result)
            result = v;
    }
    return result;
}

float MMathf::Max(std::span<const float> values) {
    RequireElements(values.size());
    float result = values[0];
    // A NaN result is replaced by whatever comes next, so leading NaNs give way to the first
    // number. Later NaNs fail v > result and cannot displace it: {NaN, 2, 1} gives 2.
    for (float v : values)
        if (v > result || std::isnan(result))
            result = v;
    return result;
}

std::int32_t MMathf::Min(std::span<const std::int32_t> values) {
    RequireElements(values.size());
    std::int32_t result = values[0];
    for (std::int32_t v : values)
        result = v < result ? v : result;
    return result;
}

std::int32_t MMathf::Max(std::span<const std::int32_t> values) {
    RequireElements(values.size());
    std::int32_t result = values[0];
    for (std::int32_t v : values)
        result = v > result ? v : result;
    return result;
}

// Rounding.

float MMathf::Floor(float value) {
    return std::floor(value);
}
engine::Vector2 MMathf::Floor(engine::Vector2 value) {
    return {Floor(value.x), Floor(value.y)};
}
engine::Vector3 MMathf::Floor(engine::Vector3 value) {
    return {Floor(value.x), Floor(value.y), Floor(value.z)};
}
engine::Vector4 MMathf::Floor(engine::Vector4 value) {
    return {Floor(value.x), Floor(value.y), Floor(value.z), Floor(value.w)};
}
float MMathf::Ceil(float value) {
    return std::ceil(value);
}

float MMathf::Round(float value) {
    return static_cast<float>(detail::RoundHalfEven(value));
}

float MMathf::Round(float value, float snapInterval) {
    // Rounds the quotient, then scales back: 7.5 with interval 5 gives 1.5, a tie with odd 1, so 2
    // and finally 10; 12.5 gives 2.5, a tie with even 2, and also 10. An interval of 0 ends as
    // NaN. The 0.5 is added in single precision, so using RoundHalfEven here could change results
    // just below a tie.
    float q = value / snapInterval;
    double x = q;
    double i = std::trunc(x);
    double f = x - i;
    float n;
    if (q >= 0.0f)
        n = f != 0.5 ? std::floor(q + 0.5f) : static_cast<float>(detail::IsEven(i) ? i : i + 1.0);
    else
        n = f != -0.5 ? std::ceil(q - 0.5f) : static_cast<float>(detail::IsEven(i) ? i : i - 1.0);
    return n * snapInterval;
}

std::int32_t MMathf::FloorToInt(float value) {
    return detail::SaturateToInt(Floor(value));
}
std::int32_t MMathf::CeilToInt(float value) {
    return detail::SaturateToInt(Ceil(value));
}
std::int32_t MMathf::RoundToInt(float value) {
    // Passes the double straight to the saturating cast, with the same tie rule as Round.
    return detail::SaturateToInt(detail::RoundHalfEven(value));
}

// Flooring keeps the result non-negative for finite input: -0.25 gives 0.75. A tiny negative x can
// round to exactly 1, so do not rely on the result staying below 1.
float MMathf::Frac(float x) {
    return x - Floor(x);
}
engine::Vector2 MMathf::Frac(engine::Vector2 x) {
    return {Frac(x.x), Frac(x.y)};
}
engine::Vector3 MMathf::Frac(engine::Vector3 x) {
    return {Frac(x.x), Frac(x.y), Frac(x.z)};
}
engine::Vector4 MMathf::Frac(engine::Vector4 x) {
    return {Frac(x.x), Frac(x.y), Frac(x.z), Frac(x.w)};
}

// Periodic wrapping and comparison.

float MMathf::Repeat(float value, float length) {
    // Subtracts the whole periods below value: Repeat(-1, 3) takes off -1 period and gives 2.
    // Rounding in the quotient and product can push the result slightly outside the range, which
    // the two tests correct.
    float r = value - Floor(value / length) * length;
    if (r <= 0.0f)
        r = 0.0f;
    if (r > length)
        r = length;
    return r;
}

std::int32_t MMathf::Mod(std::int32_t value, std::int32_t length) {
    if (length == 0)
        return 0;
    // In 64 bits neither the remainder of INT32_MIN by -1 nor the sum can overflow.
    std::int64_t l = length;
    // The first remainder takes the sign of value; adding the length and reducing again moves it
    // to the sign of length. Mod(-1, 5) goes -1, 4, 4, and Mod(1, -3) goes 1, -2, -2.
    return static_cast<std::int32_t>((static_cast<std::int64_t>(value) % l + l) % l);
}

float MMathf::PingPong(float t, float length) {
    // Wraps over a full there-and-back trip of twice the length, then folds it around the middle:
    // PingPong(5, 3) wraps to 5, lies 2 from 3, and gives 1.
    return length - Abs(Repeat(t, length + length) - length);
}

bool MMathf::Approximately(float a, float b) {
    float scaled = 1e-6f * Max(Abs(a), Abs(b));
    // Without this lower limit two zeros would compare as different, since the scaled tolerance is
    // 0 and the test below is strict.
    float floor = Epsilon * 8.0f;
    return Abs(b - a) < (scaled > floor ? scaled : floor);
}

} // namespace Tessal

/*
 * Offers float math in a value-first form, with the operand as the first argument. Scalar calls
 * mostly forward to MMathf, so their handling of NaN, ties and overflow is decided there, and the
 * vector forms largely apply the same scalar rule to each component. Lengths, normalising,
 * rotations and colour changes are computed here with a few file-local helpers. No state is kept:
 * arguments come by value and results are returned, so calls need no particular order.
 */
#include "utility/MMathfExtensions.h"

#include "utility/MMathf.h"

#include <cmath>

namespace Tessal {

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// Vectors of this length or less have no usable direction; Normalize turns them into zero.
constexpr float kMinLength = 0.00001f;

float Length(Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
float Length(Vector3 v) {
    return std::sqrt((v.x * v.x + v.y * v.y) + v.z * v.z);
}

// Comparing with > means that a NaN length also gives the zero vector, and that no division by
// zero can happen.
Vector2 Normalize(Vector2 v) {
    float length = Length(v);
    return length > kMinLength ? Vector2{v.x / length, v.y / length} : Vector2{0.0f, 0.0f};
}

Vector3 Normalize(Vector3 v) {
    float length = Length(v);
    return length > kMinLength ? Vector3{v.x / length, v.y / length, v.z / length}
                               : Vector3{0.0f, 0.0f, 0.0f};
}

// Adds as unsigned, where wrapping is defined, since signed overflow is not: INT32_MAX plus 1
// gives INT32_MIN.
std::int32_t WrapAdd(std::int32_t value, std::int32_t delta) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(delta));
}

} // namespace

float MMathfExtensions::Angle(Vector2 v) {
    return MMathf::DirToAng(v);
}
Vector2 MMathfExtensions::Rotate90CW(Vector2 v) {
    return MMathf::Rotate90CW(v);
}
Vector2 MMathfExtensions::Rotate90CCW(Vector2 v) {
    return MMathf::Rotate90CCW(v);
}

// Moves the pivot to the origin, turns, and moves back. Positive angles turn +x towards +y: (2, 1)
// about (1, 1) by a quarter turn has offset (1, 0), which becomes (0, 1), giving about (1, 2).
Vector2 MMathfExtensions::RotateAround(Vector2 v, Vector2 pivot, float angRad) {
    float c = std::cos(angRad), s = std::sin(angRad);
    float dx = v.x - pivot.x, dy = v.y - pivot.y;
    return {pivot.x + (dx * c - dy * s), pivot.y + (dx * s + dy * c)};
}

// The same turn as RotateAround with the origin as pivot. Both results need the original x and y,
// so neither may be overwritten midway.
Vector2 MMathfExtensions::Rotate(Vector2 v, float angRad) {
    float c = std::cos(angRad), s = std::sin(angRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The z component lands in y of the result. XZtoXYZ reverses this, given the height that was
// dropped.
Vector2 MMathfExtensions::XZ(Vector3 v) {
    return {v.x, v.z};
}
Vector3 MMathfExtensions::XZtoXYZ(Vector2 v, float y) {
    return {v.x, y, v.y};
}

float MMathfExtensions::Frac(float v) {
    return MMathf::Frac(v);
}
// Floor here is this class's vector overload, so each component is treated alone: (-0.25, 1.5)
// gives (0.75, 0.5).
Vector2 MMathfExtensions::Frac(Vector2 v) {
    return v - Floor(v);
}
Vector3 MMathfExtensions::Frac(Vector3 v) {
    return v - Floor(v);
}
Vector4 MMathfExtensions::Frac(Vector4 v) {
    return v - Floor(v);
}

float MMathfExtensions::Clamp01(float v) {
    return MMathf::Clamp01(v);
}
float MMathfExtensions::ClampNeg1to1(float v) {
    return MMathf::ClampNeg1to1(v);
}
Vector2 MMathfExtensions::Clamp01(Vector2 v) {
    return {MMathf::Clamp01(v.x), MMathf::Clamp01(v.y)};
}
Vector3 MMathfExtensions::Clamp01(Vector3 v) {
    return {MMathf::Clamp01(v.x), MMathf::Clamp01(v.y), MMathf::Clamp01(v.z)};
}
Vector4 MMathfExtensions::Clamp01(Vector4 v) {
    return {MMathf::Clamp01(v.x), MMathf::Clamp01(v.y), MMathf::Clamp01(v.z), MMathf::Clamp01(v.w)};
}

// Smallest component, not a length. A NaN in x is dropped but a NaN in y is returned, because
// MMathf::Min gives its second argument when the comparison fails.
float MMathfExtensions::Min(Vector2 v) {
    return MMathf::Min(v.x, v.y);
}
float MMathfExtensions::Min(Vector3 v) {
    return MMathf::Min(v.x, v.y, v.z);
}
float MMathfExtensions::Min(Vector4 v) {
    return MMathf::Min(v.x, v.y, v.z, v.w);
}
float MMathfExtensions::Max(Vector2 v) {
    return MMathf::Max(v.x, v.y);
}
float MMathfExtensions::Max(Vector3 v) {
    return MMathf::Max(v.x, v.y, v.z);
}
float MMathfExtensions::Max(Vector4 v) {
    return MMathf::Max(v.x, v.y, v.z, v.w);
}

// Normalises, then scales: (3, 4) with 10 becomes (0.6, 0.8), then (6, 8). Vectors too short to
// normalise stay zero whatever the magnitude, and a negative magnitude reverses the direction.
Vector2 MMathfExtensions::WithMagnitude(Vector2 v, float mag) {
    return Normalize(v) * mag;
}
Vector3 MMathfExtensions::WithMagnitude(Vector3 v, float mag) {
    return Normalize(v) * mag;
}

Vector2 MMathfExtensions::ClampMagnitude(Vector2 v, float min, float max) {
    float length = Length(v);
    // A zero vector has no direction to stretch, so it is returned even when min is positive. The
    // test is for exactly 0, not kMinLength, so very short vectors are still brought up to min.
    if (length == 0.0f)
        return v;
    if (length < min)
        return {v.x / length * min, v.y / length * min};
    // Dividing by the length first keeps the direction: (3, 4) with a max of 2 gives (1.2, 1.6).
    if (length > max)
        return {v.x / length * max, v.y / length * max};
    return v;
}

Vector3 MMathfExtensions::ClampMagnitude(Vector3 v, float min, float max) {
    float length = Length(v);
    // Same rule as the 2D form: this also protects the divisions below from a zero length.
    if (length == 0.0f)
        return v;
    if (length < min)
        return {v.x / length * min, v.y / length * min, v.z / length * min};
    if (length > max)
        return {v.x / length * max, v.y / length * max, v.z / length * max};
    return v;
}

Vector3 MMathfExtensions::FlattenY(Vector3 v) {
    return {v.x, 0.0f, v.z};
}
Vector2 MMathfExtensions::To(Vector2 v, Vector2 target) {
    return MMathf::FromTo(v, target);
}
Vector3 MMathfExtensions::To(Vector3 v, Vector3 target) {
    return MMathf::FromTo(v, target);
}
// Gives zero when the points coincide or lie no more than kMinLength apart, so callers must not
// assume a unit vector.
Vector2 MMathfExtensions::DirTo(Vector2 v, Vector2 target) {
    return Normalize(target - v);
}
Vector3 MMathfExtensions::DirTo(Vector3 v, Vector3 target) {
    return Normalize(target - v);
}

Vector2 MMathfExtensions::Floor(Vector2 v) {
    return MMathf::Floor(v);
}
Vector3 MMathfExtensions::Floor(Vector3 v) {
    return MMathf::Floor(v);
}
Vector4 MMathfExtensions::Floor(Vector4 v) {
    return MMathf::Floor(v);
}
Vector2 MMathfExtensions::Ceil(Vector2 v) {
    return {MMathf::Ceil(v.x), MMathf::Ceil(v.y)};
}
Vector3 MMathfExtensions::Ceil(Vector3 v) {
    return {MMathf::Ceil(v.x), MMathf::Ceil(v.y), MMathf::Ceil(v.z)};
}
Vector4 MMathfExtensions::Ceil(Vector4 v) {
    return {MMathf::Ceil(v.x), MMathf::Ceil(v.y), MMathf::Ceil(v.z), MMathf::Ceil(v.w)};
}

// Ties go to the even integer in each component: (0.5, 1.5) gives (0, 2).
Vector2 MMathfExtensions::Round(Vector2 v) {
    return {MMathf::Round(v.x), MMathf::Round(v.y)};
}
Vector3 MMathfExtensions::Round(Vector3 v) {
    return {MMathf::Round(v.x), MMathf::Round(v.y), MMathf::Round(v.z)};
}
Vector4 MMathfExtensions::Round(Vector4 v) {
    return {MMathf::Round(v.x), MMathf::Round(v.y), MMathf::Round(v.z), MMathf::Round(v.w)};
}

// Uses the same two steps as MMathf::RoundToInt, so the scalar and vector forms agree on ties, NaN
// and saturation.
engine::Vector2Int MMathfExtensions::RoundToInt(Vector2 v) {
    return {detail::SaturateToInt(detail::RoundHalfEven(v.x)),
            detail::SaturateToInt(detail::RoundHalfEven(v.y))};
}

engine::Vector3Int MMathfExtensions::RoundToInt(Vector3 v) {
    return {detail::SaturateToInt(detail::RoundHalfEven(v.x)),
            detail::SaturateToInt(detail::RoundHalfEven(v.y)),
            detail::SaturateToInt(detail::RoundHalfEven(v.z))};
}

Color MMathfExtensions::WithAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}
// Alpha is carried over and the products are not clamped here, so a factor above 1 can push
// channels past 1.
Color MMathfExtensions::MultiplyRGB(Color c, float m) {
    return {c.r * m, c.g * m, c.b * m, c.a};
}
Color MMathfExtensions::MultiplyRGB(Color c, Color m) {
    return {c.r * m.r, c.g * m.g, c.b * m.b, c.a};
}
Color MMathfExtensions::MultiplyA(Color c, float m) {
    return {c.r, c.g, c.b, c.a * m};
}

float MMathfExtensions::Round(float v, float snapInterval) {
    return MMathf::Round(v, snapInterval);
}
// Both ends count here, while Between leaves both out: 1 is within 1 to 2 but not between them.
// NaN gives false in both.
bool MMathfExtensions::Within(float v, float min, float max) {
    return v >= min && v <= max;
}
bool MMathfExtensions::Between(float v, float min, float max) {
    return v > min && v < max;
}
// A NaN v gives min, since the failed comparison selects the second argument; AtMost gives max in
// the same way. Clamp differs by letting NaN through.
float MMathfExtensions::AtLeast(float v, float min) {
    return MMathf::Max(v, min);
}
float MMathfExtensions::AtMost(float v, float max) {
    return MMathf::Min(v, max);
}
float MMathfExtensions::Square(float v) {
    return v * v;
}
float MMathfExtensions::Abs(float v) {
    return MMathf::Abs(v);
}
float MMathfExtensions::Magnitude(float v) {
    return MMathf::Abs(v);
}
float MMathfExtensions::Clamp(float v, float min, float max) {
    return MMathf::Clamp(v, min, max);
}
float MMathfExtensions::Remap(float v, float iMin, float iMax, float oMin, float oMax) {
    // The value moves from first to last place, because MMathf::Remap takes the ranges first.
    return MMathf::Remap(iMin, iMax, oMin, oMax, v);
}
float MMathfExtensions::Repeat(float v, float length) {
    return MMathf::Repeat(v, length);
}

std::int32_t MMathfExtensions::Mod(std::int32_t value, std::int32_t length) {
    return MMathf::Mod(value, length);
}
// Steps forward around a ring: NextMod(4, 5) gives 0. WrapAdd keeps the step defined at INT32_MAX,
// where it wraps to INT32_MIN before the modulo.
std::int32_t MMathfExtensions::NextMod(std::int32_t value, std::int32_t length) {
    return Mod(WrapAdd(value, 1), length);
}
// Relies on Mod being floored: PrevMod(0, 5) takes -1 to 4, where a plain remainder would stay at
// -1.
std::int32_t MMathfExtensions::PrevMod(std::int32_t value, std::int32_t length) {
    return Mod(WrapAdd(value, -1), length);
}

std::int32_t MMathfExtensions::RoundToInt(float v) {
    return MMathf::RoundToInt(v);
}
std::int32_t MMathfExtensions::FloorToInt(float v) {
    return MMathf::FloorToInt(v);
}
std::int32_t MMathfExtensions::CeilToInt(float v) {
    return MMathf::CeilToInt(v);
}

} // namespace Tessal

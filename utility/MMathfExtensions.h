// Math operations in extension form: the value worked on comes first.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <cstdint>

namespace Tessal {

/// Static math helpers taking their receiver first; most forward to MMathf.
///
/// Choices for inputs outside the functions' range:
/// - Mod, NextMod and PrevMod with a length of 0 give 0; value + 1 and value - 1 wrap around in 32 bits.
/// - RoundToInt, FloorToInt and CeilToInt saturate: NaN gives 0, results beyond the int range its limit.
/// - ClampMagnitude of a zero-length vector returns the zero vector whatever min is.
struct MMathfExtensions {
    MMathfExtensions() = delete;

    /// atan2(v.y, v.x), in [-PI, PI].
    static float Angle(engine::Vector2 v);
    static engine::Vector2 Rotate90CW(engine::Vector2 v);
    static engine::Vector2 Rotate90CCW(engine::Vector2 v);
    /// v rotated by angRad about pivot (counter-clockwise with +y up).
    static engine::Vector2 RotateAround(engine::Vector2 v, engine::Vector2 pivot, float angRad);
    /// v rotated by angRad about the origin.
    static engine::Vector2 Rotate(engine::Vector2 v, float angRad);
    static engine::Vector2 XZ(engine::Vector3 v);
    static engine::Vector3 XZtoXYZ(engine::Vector2 v, float y);
    static float Frac(float v);
    static engine::Vector2 Frac(engine::Vector2 v);
    static engine::Vector3 Frac(engine::Vector3 v);
    static engine::Vector4 Frac(engine::Vector4 v);
    static float Clamp01(float v);
    static float ClampNeg1to1(float v);
    static engine::Vector2 Clamp01(engine::Vector2 v);
    static engine::Vector3 Clamp01(engine::Vector3 v);
    static engine::Vector4 Clamp01(engine::Vector4 v);
    /// Smallest component.
    static float Min(engine::Vector2 v);
    static float Min(engine::Vector3 v);
    static float Min(engine::Vector4 v);
    /// Largest component.
    static float Max(engine::Vector2 v);
    static float Max(engine::Vector3 v);
    static float Max(engine::Vector4 v);
    /// v's direction with length mag; zero for a v of length 0.00001 or less.
    static engine::Vector2 WithMagnitude(engine::Vector2 v, float mag);
    static engine::Vector3 WithMagnitude(engine::Vector3 v, float mag);
    /// v with its length brought into [min, max]; the min test comes first.
    static engine::Vector2 ClampMagnitude(engine::Vector2 v, float min, float max);
    static engine::Vector3 ClampMagnitude(engine::Vector3 v, float min, float max);
    static engine::Vector3 FlattenY(engine::Vector3 v);
    /// target - v.
    static engine::Vector2 To(engine::Vector2 v, engine::Vector2 target);
    static engine::Vector3 To(engine::Vector3 v, engine::Vector3 target);
    /// Unit direction from v to target, zero when they are 0.00001 or less apart.
    static engine::Vector2 DirTo(engine::Vector2 v, engine::Vector2 target);
    static engine::Vector3 DirTo(engine::Vector3 v, engine::Vector3 target);
    static engine::Vector2 Floor(engine::Vector2 v);
    static engine::Vector3 Floor(engine::Vector3 v);
    static engine::Vector4 Floor(engine::Vector4 v);
    static engine::Vector2 Ceil(engine::Vector2 v);
    static engine::Vector3 Ceil(engine::Vector3 v);
    static engine::Vector4 Ceil(engine::Vector4 v);
    /// Each component to the nearest integer, ties to even.
    static engine::Vector2 Round(engine::Vector2 v);
    static engine::Vector2Int RoundToInt(engine::Vector2 v);
    static engine::Vector3 Round(engine::Vector3 v);
    static engine::Vector3Int RoundToInt(engine::Vector3 v);
    static engine::Vector4 Round(engine::Vector4 v);
    static engine::Color WithAlpha(engine::Color c, float a);
    /// Scales r, g and b; alpha untouched.
    static engine::Color MultiplyRGB(engine::Color c, float m);
    /// Multiplies r, g and b channel by channel; the alpha of m is not read.
    static engine::Color MultiplyRGB(engine::Color c, engine::Color m);
    static engine::Color MultiplyA(engine::Color c, float m);
    /// Nearest multiple of snapInterval, ties to the even multiple.
    static float Round(float v, float snapInterval);
    /// min <= v <= max.
    static bool Within(float v, float min, float max);
    /// min < v < max.
    static bool Between(float v, float min, float max);
    static float AtLeast(float v, float min);
    static float AtMost(float v, float max);
    static float Square(float v);
    static float Abs(float v);
    static float Magnitude(float v);
    static float Clamp(float v, float min, float max);
    /// v mapped from [iMin, iMax] to [oMin, oMax], not clamped.
    static float Remap(float v, float iMin, float iMax, float oMin, float oMax);
    static float Repeat(float v, float length);
    /// Floored modulo: the result has the sign of length.
    static std::int32_t Mod(std::int32_t value, std::int32_t length);
    static std::int32_t NextMod(std::int32_t value, std::int32_t length);
    static std::int32_t PrevMod(std::int32_t value, std::int32_t length);
    static std::int32_t RoundToInt(float v);
    static std::int32_t FloorToInt(float v);
    static std::int32_t CeilToInt(float v);
};

} // namespace Tessal

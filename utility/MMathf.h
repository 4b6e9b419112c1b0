// Float math in single precision: constants, rounding, wrapping, interpolation, damping, angles and geometry.
#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace Tessal {

namespace detail {
/// Reads as the smallest positive float the processor keeps. The processor is probed on the first read and
/// the result kept, so the value is right at any time, global initialisers of other files included.
struct KeptEpsilon {
    operator float() const; // implicit: it stands for a float constant
};
} // namespace detail

/// Static float math. All arithmetic is single precision unless a function says otherwise; angles are radians
/// except in ApplyRotationToVector, which takes degrees. The forms that read the frame delta and the random
/// directions use the running engine (engine::Time, engine::Random) and belong on its main thread.
///
/// Choices for inputs outside the functions' range (no undefined behaviour anywhere):
/// - FloorToInt, CeilToInt, RoundToInt (and the vector RoundToInt of MMathfExtensions) saturate: NaN gives 0,
///   results above the int range give INT32_MAX, below it INT32_MIN.
/// - Abs(INT32_MIN) gives INT32_MAX (the result is never negative).
/// - Mod(value, 0) gives 0; for any other length the result is the exact floored modulo (computed in 64
/// bits),
///   also for lengths beyond 2^30.
/// - Repeat with a length of 0 gives NaN, with a negative length gives that length; PingPong with a length of
/// 0
///   gives NaN, with a negative length twice that length. Infinite values give NaN.
/// - Min(values) and Max(values) order NaN below every number: Min gives NaN when any element is NaN, Max
/// gives
///   NaN only when every element is NaN. An empty array throws engine::InvalidOperationException.
/// - Empty ranges (InverseLerp and Remap with a == b, InverseLerpAngle with a == b), Gamma with absmax <= 0,
///   Eerp and InverseEerp with non-positive arguments, GetLinearRoot with a == 0 and SquareToDisc outside the
///   square give the IEEE results of the plain arithmetic (infinities or NaN).
class MMathf {
public:
    MMathf() = default;

    enum class PolynomialType : std::int32_t { Constant = 0, Linear = 1, Quadratic = 2 };

    static constexpr float TAU = 6.2831855f;
    static constexpr float PI = 3.1415927f;
    static constexpr float E = 2.7182817f;
    static constexpr float GOLDEN_RATIO = 1.618034f;
    static constexpr float SQRT2 = 1.4142135f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;

    /// Smallest positive float the processor keeps: 2^-149 with subnormals, 2^-126 when it flushes them.
    /// Reads as a float (`float e = MMathf::Epsilon;`).
    static constexpr detail::KeptEpsilon Epsilon{};

    // Elementary functions: evaluated in double and narrowed (Sqrt in single precision).
    static float Sqrt(float value);
    static float Pow(float base, float exponent);
    static float Exp(float power);
    /// ln(value) / ln(base); a NaN argument is returned as it is.
    static float Log(float value, float base);
    static float Log(float value);
    static float Log10(float value);
    static float Sin(float angRad);
    static float Cos(float angRad);
    static float Tan(float angRad);
    static float Asin(float value);
    static float Acos(float value);
    static float Atan(float value);
    static float Atan2(float y, float x);
    static float Csc(float x);
    static float Sec(float x);
    static float Cot(float x);
    /// Versine, 1 - cos x.
    static float Ver(float x);
    /// Coversine, 1 - sin x.
    static float Cvs(float x);
    /// Chord of the unit circle, 2 sin(x / 2).
    static float Crd(float x);

    // Absolute value and sign.
    static float Abs(float value);
    static std::int32_t Abs(std::int32_t value);
    static engine::Vector2 Abs(engine::Vector2 v);
    static engine::Vector3 Abs(engine::Vector3 v);
    static engine::Vector4 Abs(engine::Vector4 v);
    /// 1 for value >= 0 (also -0), else -1 (also NaN).
    static std::int32_t Sign(float value);
    static std::int32_t Sign(std::int32_t value);
    static std::int32_t SignWithZero(std::int32_t value);
    /// 0 when |value| < epsilon, else Sign(value).
    static std::int32_t SignWithZero(float value, float epsilon);

    // Clamping, minimum and maximum. Float Min and Max return b whenever the comparison fails (NaN).
    static float Clamp(float value, float min, float max);
    static std::int32_t Clamp(std::int32_t value, std::int32_t min, std::int32_t max);
    static float Clamp01(float value);
    static float ClampNeg1to1(float value);
    static float Min(float a, float b);
    static float Min(float a, float b, float c);
    static float Min(float a, float b, float c, float d);
    static float Max(float a, float b);
    static float Max(float a, float b, float c);
    static float Max(float a, float b, float c, float d);
    static std::int32_t Min(std::int32_t a, std::int32_t b);
    static std::int32_t Min(std::int32_t a, std::int32_t b, std::int32_t c);
    static std::int32_t Max(std::int32_t a, std::int32_t b);
    static std::int32_t Max(std::int32_t a, std::int32_t b, std::int32_t c);
    static float Min(std::span<const float> values);
    static float Max(std::span<const float> values);
    static std::int32_t Min(std::span<const std::int32_t> values);
    static std::int32_t Max(std::span<const std::int32_t> values);

    // Rounding.
    static float Floor(float value);
    static engine::Vector2 Floor(engine::Vector2 value);
    static engine::Vector3 Floor(engine::Vector3 value);
    static engine::Vector4 Floor(engine::Vector4 value);
    static float Ceil(float value);
    /// Nearest integer, ties to even, exact.
    static float Round(float value);
    /// Nearest multiple of snapInterval, ties to the even multiple, with a single-precision step.
    static float Round(float value, float snapInterval);
    static std::int32_t FloorToInt(float value);
    static std::int32_t CeilToInt(float value);
    static std::int32_t RoundToInt(float value);
    static float Frac(float x);
    static engine::Vector2 Frac(engine::Vector2 x);
    static engine::Vector3 Frac(engine::Vector3 x);
    static engine::Vector4 Frac(engine::Vector4 x);

    // Periodic wrapping and comparison.
    /// value wrapped into [0, length].
    static float Repeat(float value, float length);
    /// Floored modulo: the result has the sign of length.
    static std::int32_t Mod(std::int32_t value, std::int32_t length);
    /// t bouncing between 0 and length.
    static float PingPong(float t, float length);
    /// Equal within a millionth of the larger magnitude, and never less than 8 * Epsilon.
    static bool Approximately(float a, float b);

    // Easing curves.
    static float Smooth01(float x);
    static float Smoother01(float x);
    static float SmoothCos01(float x);
    /// Power curve on |value| / absmax that keeps the sign; magnitudes above absmax pass through.
    static float Gamma(float value, float absmax, float gamma);

    // Interpolation.
    static float Lerp(float a, float b, float t);
    static float LerpClamped(float a, float b, float t);
    static float LerpSmooth(float a, float b, float t);
    static float InverseLerp(float a, float b, float value);
    static float InverseLerpClamped(float a, float b, float value);
    static float InverseLerpSmooth(float a, float b, float value);
    /// Exponential interpolation b^t * a^(1 - t).
    static float Eerp(float a, float b, float t);
    static float InverseEerp(float a, float b, float v);
    static float Remap(float iMin, float iMax, float oMin, float oMax, float value);
    static float RemapClamped(float iMin, float iMax, float oMin, float oMax, float value);
    /// Per component a + (b - a) * t with each component of t clamped to [0, 1].
    static engine::Vector2 Lerp(engine::Vector2 a, engine::Vector2 b, engine::Vector2 t);
    static engine::Vector2 InverseLerp(engine::Vector2 a, engine::Vector2 b, engine::Vector2 v);
    /// Per component remap that stays inside the output box.
    static engine::Vector2 Remap(engine::Vector2 iMin, engine::Vector2 iMax, engine::Vector2 oMin,
                                 engine::Vector2 oMax, engine::Vector2 value);
    static engine::Vector2 Remap(engine::Rect iRect, engine::Rect oRect, engine::Vector2 iPos);

    // Approach, spring smoothing and angles.
    static float MoveTowards(float current, float target, float maxDelta);
    /// Critically damped spring step; rewrites currentVelocity.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    /// SmoothDamp over the engine's scaled frame delta.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed);
    /// SmoothDamp over the engine's scaled frame delta, with no speed limit.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime);
    /// Signed shorter turn from a to b, in [-PI, PI].
    static float DeltaAngle(float a, float b);
    static float LerpAngle(float aRad, float bRad, float t);
    static float InverseLerpAngle(float a, float b, float v);
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                                 float maxSpeed, float deltaTime);
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                                 float maxSpeed);
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime);

    // Points and directions. Normalising gives zero for lengths of 0.00001 or less.
    static engine::Vector2 FromTo(engine::Vector2 from, engine::Vector2 to);
    static engine::Vector3 FromTo(engine::Vector3 from, engine::Vector3 to);
    static engine::Vector2 Dir(engine::Vector2 from, engine::Vector2 to);
    static engine::Vector3 Dir(engine::Vector3 from, engine::Vector3 to);
    static engine::Vector2 CenterPos(engine::Vector2 a, engine::Vector2 b);
    static engine::Vector3 CenterPos(engine::Vector3 a, engine::Vector3 b);
    static engine::Vector2 CenterDir(engine::Vector2 aDir, engine::Vector2 bDir);
    static engine::Vector3 CenterDir(engine::Vector3 aDir, engine::Vector3 bDir);
    /// A point drawn from the square [-1, 1]^2 (x, then y) and normalised.
    static engine::Vector2 RandomDir();
    /// A point drawn from the square [-1, 1]^2 in x, then z, normalised in the XZ plane.
    static engine::Vector3 RandomDirXZ();
    static engine::Vector2 Rotate90CW(engine::Vector2 v);
    static engine::Vector2 Rotate90CCW(engine::Vector2 v);
    static float Determinant(engine::Vector2 a, engine::Vector2 b);
    static float DistanceSquared(engine::Vector2 a, engine::Vector2 b);
    static float DistanceSquared(engine::Vector3 a, engine::Vector3 b);
    static float DistanceSquared(engine::Vector4 a, engine::Vector4 b);
    static engine::Vector2 Reflect(engine::Vector2 inDir, engine::Vector2 normal);
    static engine::Vector3 Reflect(engine::Vector3 inDir, engine::Vector3 normal);

    // Angles.
    /// vec turned about the z axis by angle degrees (+x towards +y).
    static engine::Vector3 ApplyRotationToVector(engine::Vector3 vec, float angle);
    static engine::Vector2 AngToDir(float aRad);
    static float DirToAng(engine::Vector2 dir);
    /// Unsigned angle in [0, PI]; a zero-length argument gives PI / 2.
    static float AngleBetween(engine::Vector2 a, engine::Vector2 b);
    static float SignedAngle(engine::Vector2 a, engine::Vector2 b);
    static float AngleFromToCW(engine::Vector2 from, engine::Vector2 to);
    static float AngleFromToCCW(engine::Vector2 from, engine::Vector2 to);

    // Roots.
    static float GetLinearRoot(float a, float b);
    static bool TryGetLinearRoot(float a, float b, float& root);
    static PolynomialType GetPolynomialType(float a, float b, float c);
    /// Real roots of a x^2 + b x + c = 0.
    static std::vector<float> GetQuadraticRoots(float a, float b, float c);

    // Square and disc.
    static engine::Vector2 SquareToDisc(engine::Vector2 c);
    static engine::Vector2 DiscToSquare(engine::Vector2 c);
};

namespace detail {
/// Probes the processor: 2^-149 when it keeps subnormal floats, 2^-126 when it flushes them.
float SmallestKeptFloat();
/// True for an even integral double.
bool IsEven(double integral);
/// The ties-to-even rounding of RoundToInt, in double precision.
double RoundHalfEven(float value);
/// An integral double converted to int32, saturating; NaN gives 0.
std::int32_t SaturateToInt(double value);
} // namespace detail

} // namespace Tessal

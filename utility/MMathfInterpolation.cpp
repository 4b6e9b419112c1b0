// Easing, interpolation, remapping, spring smoothing and their angle forms.
#include "utility/MMathf.h"

#include "engine/core/Time.h"

#include <cmath>

namespace Tessal {

// Easing curves.

float MMathf::Smooth01(float x) {
    // The slope is 0 at x = 0 and x = 1. The input is not clamped, and outside [0, 1] the curve
    // runs away: x = 2 gives -4.
    return (x * x) * (3.0f - (x + x));
}
float MMathf::Smoother01(float x) {
    // Flatter at the ends than Smooth01, since the second derivative is 0 there as well; x is
    // again not clamped.
    return (x * x * x) * ((x * 6.0f - 15.0f) * x + 10.0f);
}
float MMathf::SmoothCos01(float x) {
    return 0.5f - Cos(x * PI) * 0.5f;
}

// Bends the magnitude and puts the sign back, leaving 0 and absmax fixed for a positive gamma.
// Value -0.5 with absmax 1 and gamma 2 gives -0.25; magnitudes above absmax pass through
// unchanged.
float MMathf::Gamma(float value, float absmax, float gamma) {
    float m = Abs(value);
    if (m > absmax)
        return value < 0.0f ? -m : m;
    float p = Pow(m / absmax, gamma);
    return value < 0.0f ? -(p * absmax) : p * absmax;
}

// Interpolation between floats.

float MMathf::Lerp(float a, float b, float t) {
    // Weighting both ends makes finite inputs return exactly a at t = 0 and b at t = 1, which a +
    // (b - a) * t can miss by rounding. Values of t outside [0, 1] extrapolate.
    return b * t + (1.0f - t) * a;
}
float MMathf::LerpClamped(float a, float b, float t) {
    return Lerp(a, b, Clamp01(t));
}

float MMathf::LerpSmooth(float a, float b, float t) {
    // Clamping has to come before the cubic, which turns back outside [0, 1].
    t = Clamp01(t);
    float s = t * t * (3.0f - (t + t));
    return b * s + (1.0f - s) * a;
}

// Equal a and b divide by zero, giving an infinity or NaN; callers must keep them apart.
float MMathf::InverseLerp(float a, float b, float value) {
    return (value - a) / (b - a);
}
float MMathf::InverseLerpClamped(float a, float b, float value) {
    return Clamp01((value - a) / (b - a));
}

float MMathf::InverseLerpSmooth(float a, float b, float value) {
    float t = Clamp01((value - a) / (b - a));
    return t * t * (3.0f - (t + t));
}

// Interpolates by ratio instead of difference: from 1 to 100, t = 0.5 gives 10. Meant for positive
// a and b, since a fractional power of a negative number is NaN.
float MMathf::Eerp(float a, float b, float t) {
    return std::pow(b, t) * std::pow(a, 1.0f - t);
}
float MMathf::InverseEerp(float a, float b, float v) {
    return std::log(a / v) / std::log(a / b);
}

float MMathf::Remap(float iMin, float iMax, float oMin, float oMax, float value) {
    float t = (value - iMin) / (iMax - iMin);
    return t * oMax + (1.0f - t) * oMin;
}

float MMathf::RemapClamped(float iMin, float iMax, float oMin, float oMax, float value) {
    float t = InverseLerpClamped(iMin, iMax, value);
    return t * oMax + (1.0f - t) * oMin;
}

// 2-vector and rectangle forms.

engine::Vector2 MMathf::Lerp(engine::Vector2 a, engine::Vector2 b, engine::Vector2 t) {
    // Unlike the float Lerp, this clamps t, and does so for each component separately.
    return {a.x + (b.x - a.x) * Clamp01(t.x), a.y + (b.y - a.y) * Clamp01(t.y)};
}

engine::Vector2 MMathf::InverseLerp(engine::Vector2 a, engine::Vector2 b, engine::Vector2 v) {
    return {(v.x - a.x) / (b.x - a.x), (v.y - a.y) / (b.y - a.y)};
}

engine::Vector2 MMathf::Remap(engine::Vector2 iMin, engine::Vector2 iMax, engine::Vector2 oMin,
                              engine::Vector2 oMax, engine::Vector2 value) {
    // The clamp in the vector Lerp keeps the result inside the output range, unlike the float
    // Remap: 15 mapped from [0, 10] to [0, 1] gives 1, not 1.5.
    return Lerp(oMin, oMax, InverseLerp(iMin, iMax, value));
}

engine::Vector2 MMathf::Remap(engine::Rect iRect, engine::Rect oRect, engine::Vector2 iPos) {
    return Remap(iRect.Min(), iRect.Max(), oRect.Min(), oRect.Max(), iPos);
}

// Approach, spring smoothing and angles.

float MMathf::MoveTowards(float current, float target, float maxDelta) {
    // Returning target itself once it is within reach prevents overshoot and stepping back and
    // forth around it. With maxDelta 3, 0 moves to 3 on the way to 10, and 9 goes straight to 10.
    if (Abs(target - current) <= maxDelta)
        return target;
    float s = target - current >= 0.0f ? 1.0f : -1.0f;
    return s * maxDelta + current;
}

// Moves like a critically damped spring. currentVelocity is both input and output, so the caller
// must keep one variable per smoothed value and pass it back on each step.
float MMathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                         float maxSpeed, float deltaTime) {
    float v = currentVelocity;
    // Keeps omega finite when smoothTime is zero or negative.
    if (smoothTime < 0.0001f)
        smoothTime = 0.0001f;
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x) without calling it: x = 1 gives about 0.368. It stays between 0 and 1
    // for positive x, so a long frame does not make the spring blow up.
    float k = 1.0f / (((x + 1.0f) + x * (x * 0.48f)) + x * (x * (x * 0.235f)));
    float change = current - target;
    // Capping the gap limits the speed: smoothTime 0.5 and maxSpeed 10 let at most 5 units of
    // distance pull at once. Below, current - change then acts as a nearer target.
    float maxChange = smoothTime * maxSpeed;
    if (change < -maxChange)
        change = -maxChange;
    else if (change > maxChange)
        change = maxChange;
    float temp = (omega * change + v) * deltaTime;
    float output = (current - change) + k * (change + temp);
    // True when output has reached or passed the real target from either side; it then stops there
    // with no velocity left to carry it beyond.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        currentVelocity = 0.0f;
    } else {
        currentVelocity = k * (v - omega * temp);
    }
    return output;
}

float MMathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                         float maxSpeed) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, engine::Time::DeltaTime());
}

float MMathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime) {
    // An infinite maxSpeed makes the cap on the gap infinite, so it never applies.
    return SmoothDamp(current, target, currentVelocity, smoothTime, Infinity, engine::Time::DeltaTime());
}

float MMathf::DeltaAngle(float a, float b) {
    // Adding PI before the wrap and removing it after centres the result on 0, giving the short
    // way round. In degrees, 350 to 10 gives 20, not -340.
    return Repeat(b - a + PI, TAU) - PI;
}

float MMathf::LerpAngle(float aRad, float bRad, float t) {
    float d = Repeat(bRad - aRad, TAU);
    if (d > PI)
        d -= TAU;
    // The result is not wrapped back: in degrees, 350 towards 10 ends at 370.
    return Clamp01(t) * d + aRad;
}

float MMathf::InverseLerpAngle(float a, float b, float v) {
    float d = DeltaAngle(a, b);
    float end = d + a;
    float mid = d * 0.5f + a;
    // Places v within half a turn of the middle of the arc, so a, end and w share one scale and
    // the wrap falls opposite the arc. In degrees, a = 350, b = 10, v = 0 give end 370, w 360 and
    // the result 0.5.
    float w = DeltaAngle(mid, v) + mid;
    return InverseLerpClamped(a, end, w);
}

float MMathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float d = DeltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta)
        return target;
    // d + current is the target's equivalent on the short side; the plain target could send the
    // motion the long way round.
    return MoveTowards(current, d + current, maxDelta);
}

float MMathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime) {
    // Aims at the equivalent of target nearest to current, so the result can drift outside a
    // single turn.
    return SmoothDamp(current, current + DeltaAngle(current, target), currentVelocity, smoothTime, maxSpeed,
                      deltaTime);
}

float MMathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                              float maxSpeed) {
    return SmoothDampAngle(current, target, currentVelocity, smoothTime, maxSpeed, engine::Time::DeltaTime());
}

float MMathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime) {
    return SmoothDampAngle(current, target, currentVelocity, smoothTime, Infinity, engine::Time::DeltaTime());
}

} // namespace Tessal

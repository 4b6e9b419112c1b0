/*
 * Maps a progress value to an eased one by choosing a curve per Ease value. Most curves are
 * written only in their "in" form: the "out" form is the point mirror 1 - in(1 - t), and InOut
 * joins the two halves. Bounce goes the other way, with the "out" form as the base, while the sine
 * curves and the in-out elastic have their own formulas. Input is clamped once in Evaluate, so the
 * helpers normally see 0 to 1. A table of names beside the curves exposes the same enum to
 * reflection.
 */
#include "engine/tween/Ease.h"

#include "engine/serialization/Reflection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// Four parabolas that meet at height 1. As n equals d squared, the first reaches 1 at t = 1/d; the
// next is centred on 1.5/d, so at both its ends it is 0.5/d away and gives 0.25 + 0.75 = 1. The
// later ones dip to 0.9375 and 0.984375 in the same way, and the last ends at 1 for t = 1.
// Changing one constant alone breaks the joints.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d)
        return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

/// In-out from an in curve: the in curve on the first half, its mirror on the second.
template <class In>
float InOut(In in, float t) {
    // With a square as the in curve, t = 0.75 gives 1 - 0.25 / 2 = 0.875. The halves meet at 0.5
    // as long as in(1) is 1.
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

float InPower(float t, int power) {
    float r = 1;
    for (int i = 0; i < power; ++i)
        r *= t;
    return r;
}

float InExpo(float t) {
    // The power alone would give 1/1024 at t = 0, so the start is set to exactly zero.
    return t <= 0 ? 0.0f : std::exp2(10 * t - 10);
}
float InCirc(float t) {
    // The lower bound keeps the root from turning into NaN if `t` goes past 1.
    return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
}
float InBack(float t, float s) {
    // Equals t * t * ((s + 1) * t - s), so it is negative until t reaches s / (s + 1) and ends at
    // 1. A larger `s` makes the dip deeper.
    return (s + 1) * t * t * t - s * t * t;
}
float InElastic(float t) {
    // The ends are fixed because the wave does not give exactly 0 at the start, and rounding could
    // miss 1 at the end.
    if (t <= 0 || t >= 1)
        return t <= 0 ? 0.0f : 1.0f;
    return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * Pi / 3));
}

float InOutElastic(float t) {
    if (t <= 0 || t >= 1)
        return t <= 0 ? 0.0f : 1.0f;
    // InOut is not used here, as this wave has its own period of 4.5 instead of 3. At t = 0.5 the
    // sine is -1, so both branches give 0.5 and the halves join.
    const float s = std::sin((20 * t - 11.125f) * (2 * Pi / 4.5f));
    return t < 0.5f ? -std::exp2(20 * t - 10) * s / 2 : std::exp2(10 - 20 * t) * s / 2 + 1;
}

// Pairs each name with its enum value for EnumNames. The table is separate from the switch in
// Evaluate, so a new curve needs an entry in both.
constexpr EnumName Names[] = {
    {"Unset", static_cast<std::int64_t>(Ease::Unset)},
    {"Linear", static_cast<std::int64_t>(Ease::Linear)},
    {"InSine", static_cast<std::int64_t>(Ease::InSine)},
    {"OutSine", static_cast<std::int64_t>(Ease::OutSine)},
    {"InOutSine", static_cast<std::int64_t>(Ease::InOutSine)},
    {"InQuad", static_cast<std::int64_t>(Ease::InQuad)},
    {"OutQuad", static_cast<std::int64_t>(Ease::OutQuad)},
    {"InOutQuad", static_cast<std::int64_t>(Ease::InOutQuad)},
    {"InCubic", static_cast<std::int64_t>(Ease::InCubic)},
    {"OutCubic", static_cast<std::int64_t>(Ease::OutCubic)},
    {"InOutCubic", static_cast<std::int64_t>(Ease::InOutCubic)},
    {"InQuart", static_cast<std::int64_t>(Ease::InQuart)},
    {"OutQuart", static_cast<std::int64_t>(Ease::OutQuart)},
    {"InOutQuart", static_cast<std::int64_t>(Ease::InOutQuart)},
    {"InQuint", static_cast<std::int64_t>(Ease::InQuint)},
    {"OutQuint", static_cast<std::int64_t>(Ease::OutQuint)},
    {"InOutQuint", static_cast<std::int64_t>(Ease::InOutQuint)},
    {"InExpo", static_cast<std::int64_t>(Ease::InExpo)},
    {"OutExpo", static_cast<std::int64_t>(Ease::OutExpo)},
    {"InOutExpo", static_cast<std::int64_t>(Ease::InOutExpo)},
    {"InCirc", static_cast<std::int64_t>(Ease::InCirc)},
    {"OutCirc", static_cast<std::int64_t>(Ease::OutCirc)},
    {"InOutCirc", static_cast<std::int64_t>(Ease::InOutCirc)},
    {"InBack", static_cast<std::int64_t>(Ease::InBack)},
    {"OutBack", static_cast<std::int64_t>(Ease::OutBack)},
    {"InOutBack", static_cast<std::int64_t>(Ease::InOutBack)},
    {"InElastic", static_cast<std::int64_t>(Ease::InElastic)},
    {"OutElastic", static_cast<std::int64_t>(Ease::OutElastic)},
    {"InOutElastic", static_cast<std::int64_t>(Ease::InOutElastic)},
    {"InBounce", static_cast<std::int64_t>(Ease::InBounce)},
    {"OutBounce", static_cast<std::int64_t>(Ease::OutBounce)},
    {"InOutBounce", static_cast<std::int64_t>(Ease::InOutBounce)},
};

} // namespace

// The unnamed argument only selects the overload by type; its value is ignored. The span refers to
// a static table and stays valid for the whole run.
std::span<const EnumName> EnumNames(Ease) {
    return Names;
}

float Evaluate(Ease ease, float t) {
    // Only the input is limited. The back and elastic curves can still return values below 0 or
    // above 1, which callers must allow for.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * Pi / 2);
    case Ease::OutSine:
        return std::sin(t * Pi / 2);
    case Ease::InOutSine:
        // A half cosine wave is already symmetric about t = 0.5, where it gives 0.5, so InOut is
        // not needed.
        return (1 - std::cos(Pi * t)) / 2;
    case Ease::InQuad:
        return InPower(t, 2);
    // Unset shares the OutQuad curve, so an ease that was never chosen still slows down towards
    // the end: t = 0.5 gives 1 - 0.25 = 0.75.
    case Ease::Unset:
    case Ease::OutQuad:
        return 1 - InPower(1 - t, 2);
    case Ease::InOutQuad:
        return InOut([](float x) { return InPower(x, 2); }, t);
    case Ease::InCubic:
        return InPower(t, 3);
    case Ease::OutCubic:
        return 1 - InPower(1 - t, 3);
    case Ease::InOutCubic:
        return InOut([](float x) { return InPower(x, 3); }, t);
    case Ease::InQuart:
        return InPower(t, 4);
    case Ease::OutQuart:
        return 1 - InPower(1 - t, 4);
    case Ease::InOutQuart:
        return InOut([](float x) { return InPower(x, 4); }, t);
    case Ease::InQuint:
        return InPower(t, 5);
    case Ease::OutQuint:
        return 1 - InPower(1 - t, 5);
    case Ease::InOutQuint:
        return InOut([](float x) { return InPower(x, 5); }, t);
    case Ease::InExpo:
        return InExpo(t);
    case Ease::OutExpo:
        return 1 - InExpo(1 - t);
    case Ease::InOutExpo:
        return InOut(InExpo, t);
    case Ease::InCirc:
        return InCirc(t);
    case Ease::OutCirc:
        return 1 - InCirc(1 - t);
    case Ease::InOutCirc:
        return InOut(InCirc, t);
    case Ease::InBack:
        return InBack(t, BackOvershoot);
    case Ease::OutBack:
        return 1 - InBack(1 - t, BackOvershoot);
    case Ease::InOutBack:
        // InOut halves the height of the curve and with it the dip; the larger overshoot makes up
        // for part of that.
        return InOut([](float x) { return InBack(x, BackOvershoot * 1.525f); }, t);
    case Ease::InElastic:
        return InElastic(t);
    case Ease::OutElastic:
        return 1 - InElastic(1 - t);
    case Ease::InOutElastic:
        return InOutElastic(t);
    case Ease::InBounce:
        // Plays the bounce backwards, so the small bounces come first.
        return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return InOut([](float x) { return 1 - OutBounce(1 - x); }, t);
    }
    // Reached only for a value that matches no case, which then behaves as linear.
    return t;
}

} // namespace engine

// Easing curves: pure functions from linear progress t in [0, 1] to eased progress (0 at 0, 1 at 1).
#pragma once

#include <span>

namespace engine {

enum class Ease {
    Unset, // no ease of its own: the default, out-quad
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

struct EnumName; // engine/serialization/Reflection.h

/// Every ease by name, for content that names eases (found by the reflection's enum lookup).
std::span<const EnumName> EnumNames(Ease);

/// The ease a tween uses when it has none of its own.
inline constexpr Ease DefaultEase = Ease::OutQuad;
/// Overshoot of the back eases.
inline constexpr float BackOvershoot = 1.70158f;

/// The eased progress at `t` (clamped to [0, 1]). Back and elastic eases leave [0, 1] between the ends.
float Evaluate(Ease ease, float t);

} // namespace engine

// Easing curves: pure functions from linear progress t in [0, 1] to eased progress (0 at 0, 1 at 1).
#pragma once

#include <array>
#include <string_view>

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

struct EaseName {
    std::string_view Name;
    Ease Value;
};
/// Every ease by its name, for content that names eases.
inline constexpr std::array EaseNames = {
    EaseName{"Unset", Ease::Unset},
    EaseName{"Linear", Ease::Linear},
    EaseName{"InSine", Ease::InSine},
    EaseName{"OutSine", Ease::OutSine},
    EaseName{"InOutSine", Ease::InOutSine},
    EaseName{"InQuad", Ease::InQuad},
    EaseName{"OutQuad", Ease::OutQuad},
    EaseName{"InOutQuad", Ease::InOutQuad},
    EaseName{"InCubic", Ease::InCubic},
    EaseName{"OutCubic", Ease::OutCubic},
    EaseName{"InOutCubic", Ease::InOutCubic},
    EaseName{"InQuart", Ease::InQuart},
    EaseName{"OutQuart", Ease::OutQuart},
    EaseName{"InOutQuart", Ease::InOutQuart},
    EaseName{"InQuint", Ease::InQuint},
    EaseName{"OutQuint", Ease::OutQuint},
    EaseName{"InOutQuint", Ease::InOutQuint},
    EaseName{"InExpo", Ease::InExpo},
    EaseName{"OutExpo", Ease::OutExpo},
    EaseName{"InOutExpo", Ease::InOutExpo},
    EaseName{"InCirc", Ease::InCirc},
    EaseName{"OutCirc", Ease::OutCirc},
    EaseName{"InOutCirc", Ease::InOutCirc},
    EaseName{"InBack", Ease::InBack},
    EaseName{"OutBack", Ease::OutBack},
    EaseName{"InOutBack", Ease::InOutBack},
    EaseName{"InElastic", Ease::InElastic},
    EaseName{"OutElastic", Ease::OutElastic},
    EaseName{"InOutElastic", Ease::InOutElastic},
    EaseName{"InBounce", Ease::InBounce},
    EaseName{"OutBounce", Ease::OutBounce},
    EaseName{"InOutBounce", Ease::InOutBounce},
};

/// The ease a tween uses when it has none of its own.
inline constexpr Ease DefaultEase = Ease::OutQuad;
/// Overshoot of the back eases.
inline constexpr float BackOvershoot = 1.70158f;

/// The eased progress at `t` (clamped to [0, 1]). Back and elastic eases leave [0, 1] between the ends.
float Evaluate(Ease ease, float t);

} // namespace engine

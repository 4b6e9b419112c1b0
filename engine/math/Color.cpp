/*
 * Converts float channels to bytes, clamping before the cast so that it cannot overflow.
 */
#include "engine/math/Color.h"

#include <algorithm>
#include <cmath>

namespace engine {

Color32 Color32::From(Color c) {
    auto byte = [](float v) {
        // Written as a negation so that NaN also becomes 0. A channel of 0.5 gives 127.5, which
        // rounds to 128.
        if (!(v > 0))
            return std::uint8_t{0};
        return static_cast<std::uint8_t>(std::lround(std::min(v, 1.0f) * 255.0f));
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

} // namespace engine

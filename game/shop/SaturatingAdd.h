// Money and levels are held at the int limits instead of overflowing.
#pragma once

#include <cstdint>
#include <limits>

/// a + b, held at the int limits.
inline std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    std::int32_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return b > 0 ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min();
}

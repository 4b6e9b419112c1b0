// Bit-for-bit float comparison for the math tests.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace mathtest {

inline std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

inline std::string Show(float f) {
    char text[64];
    std::snprintf(text, sizeof text, "%.9g (0x%08x)", static_cast<double>(f), static_cast<unsigned>(Bits(f)));
    return text;
}

/// Same bits: distinguishes -0 from +0 and one ulp from the next.
inline ::testing::AssertionResult SameFloat(float actual, float expected) {
    if (Bits(actual) == Bits(expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << Show(actual) << ", want " << Show(expected);
}

} // namespace mathtest

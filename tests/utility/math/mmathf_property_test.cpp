// Seeded sweeps over a million floats each.
#include "utility/MMathf.h"

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <random>

#include <gtest/gtest.h>

using Tessal::MMathf;

namespace {

constexpr int kSamples = 1'000'000;

// Any finite float: random bit patterns, a quarter of them small values and exact halves.
float FiniteFloat(std::mt19937& rng) {
    std::uint32_t bits = rng();
    switch (bits & 3u) {
    case 0:
        // Yields -500000 to 500000 in steps of 0.5, so about half of these are exact ties such as
        // 2.5, which random bit patterns rarely produce.
        return static_cast<float>(static_cast<std::int32_t>(rng() % 2000001u) - 1000000) * 0.5f;
    case 1:
        return std::uniform_real_distribution<float>(-100.0f, 100.0f)(rng);
    default: {
        // The generator's result type may be wider than 32 bits, and bit_cast needs equal sizes,
        // so the cast comes first.
        float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
        // NaN and infinity are replaced, which keeps the promise of a finite result.
        return std::isfinite(f) ? f : 1.0f;
    }
    }
}

// Half the lengths are of everyday size, the rest span the whole positive float range down to
// subnormals. Zero, infinity and NaN become 1.
float PositiveLength(std::mt19937& rng) {
    if (rng() & 1u)
        return std::uniform_real_distribution<float>(0.001f, 1000.0f)(rng);
    float f = std::fabs(std::bit_cast<float>(static_cast<std::uint32_t>(rng())));
    return std::isfinite(f) && f > 0.0f ? f : 1.0f;
}

} // namespace

TEST(MMathfProperty, RoundIsNearestIntegerTiesToEven) {
    // nearbyint follows the current rounding mode, so the expected values hold only in this one.
    ASSERT_EQ(std::fegetround(), FE_TONEAREST);
    std::mt19937 rng(20240611u);
    int failures = 0;
    // Stopping after five failures keeps a broken function from flooding the log.
    for (int i = 0; i < kSamples && failures < 5; ++i) {
        float x = FiniteFloat(rng);
        float want = std::nearbyint(x); // ties to even in the default rounding mode
        float got = MMathf::Round(x);
        // Negative values keep their sign, also when they round to zero.
        bool ok = got == want && std::signbit(got) == (x < 0.0f);
        // Beyond this bound the cast of the expected value to int32 would be undefined.
        if (std::fabs(x) < 2147483648.0f)
            ok = ok && MMathf::RoundToInt(x) == static_cast<std::int32_t>(want);
        if (!ok) {
            ++failures;
            ADD_FAILURE() << "Round(" << x << ") gave " << got << ", want " << want;
        }
    }
}

TEST(MMathfProperty, RepeatStaysWithinZeroAndLength) {
    std::mt19937 rng(7u);
    int failures = 0;
    for (int i = 0; i < kSamples && failures < 5; ++i) {
        float value = FiniteFloat(rng), length = PositiveLength(rng);
        float r = MMathf::Repeat(value, length);
        // Written as a negated range so that NaN fails too. The length itself is allowed because
        // rounding can reach it: -1e-10 repeated in length 1 is nearest to 1.0f.
        if (!(r >= 0.0f && r <= length)) {
            ++failures;
            ADD_FAILURE() << "Repeat(" << value << ", " << length << ") gave " << r;
        }
    }
}

TEST(MMathfProperty, ModHasTheSignOfTheLength) {
    std::mt19937 rng(99u);
    int failures = 0;
    for (int i = 0; i < kSamples && failures < 5; ++i) {
        auto value = static_cast<std::int32_t>(rng());
        auto length = static_cast<std::int32_t>(rng());
        // Half the lengths are redrawn from -1000 to 1000, which gives large quotients; two
        // full-range numbers often have a quotient of 0.
        if (rng() & 1u)
            length = static_cast<std::int32_t>(rng() % 2001u) - 1000;
        // Modulo by zero has no result to compare.
        if (length == 0)
            continue;
        std::int32_t r = MMathf::Mod(value, length);
        // Floored modulo: value - length * floor(value / length), in 64 bits.
        std::int64_t v = value, l = length, q = v / l;
        // Division truncates towards zero, so an inexact quotient with differing signs is one too
        // high: -7 / 3 gives -2, floored -3, and the result is -7 + 9 = 2.
        if (v % l != 0 && ((v < 0) != (l < 0)))
            --q;
        bool inRange = length > 0 ? (r >= 0 && r < length) : (r <= 0 && r > length);
        if (!inRange || r != v - l * q) {
            ++failures;
            ADD_FAILURE() << "Mod(" << value << ", " << length << ") gave " << r;
        }
    }
}

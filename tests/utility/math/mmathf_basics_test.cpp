/*
 * Pins the scalar half of MMathf: constants, elementary functions, rounding, wrapping, comparison,
 * clamping and minimum or maximum. Tables of inputs and expected results drive many of the tests,
 * with rows chosen at ties, signed zeros, NaN, infinities and the ends of the int range. SameFloat
 * compares bits where one ulp or the sign of a zero matters, and NaN results go through
 * std::isnan. The tests share no mutable state, apart from the processor's float mode, which one
 * of them changes and restores.
 */
#include "utility/MMathf.h"

#include "engine/core/Exceptions.h"
#include "tests/utility/math/EarlyReads.h"
#include "tests/utility/math/FloatBits.h"

#include <cmath>
#include <limits>
#include <vector>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

using mathtest::SameFloat;
using Tessal::MMathf;

namespace {

// In a table's want column this marks a NaN result, which needs its own branch because NaN
// compares unequal to itself.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// The int limits are where the conversions saturate and where plain negation or remainder would
// overflow.
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();

// One input and its expected result, compared bit for bit, so a want of -0.0f differs from 0.
struct Unary {
    float in;
    float want;
};
struct Binary {
    float a, b;
    float want;
};

} // namespace

// The float PI lies slightly above pi, so 180 / PI rounds to 57.295776, one float below the value
// nearest to the true quotient, 57.29578. Both factors are rounded, hence their product is not
// exactly 1.
TEST(MMathfConstants, DegreeFactorsAreSinglePrecisionQuotients) {
    EXPECT_TRUE(SameFloat(MMathf::Rad2Deg, 57.295776f));
    EXPECT_NE(MMathf::Rad2Deg, 57.29578f);
    EXPECT_TRUE(SameFloat(MMathf::Deg2Rad, 0.017453292f));
    EXPECT_NE(MMathf::Rad2Deg * MMathf::Deg2Rad, 1.0f);
    EXPECT_TRUE(SameFloat(MMathf::TAU, MMathf::PI * 2.0f));
    EXPECT_TRUE(std::isinf(MMathf::Infinity) && MMathf::Infinity > 0);
    EXPECT_TRUE(std::isinf(MMathf::NegativeInfinity) && MMathf::NegativeInfinity < 0);
}

// Depends on the float mode of the process: with subnormals flushed, the probe would give the
// smallest normal float and the second check would fail.
TEST(MMathfConstants, EpsilonIsTheSmallestFloatTheProcessorKeeps) {
    EXPECT_EQ(MMathf::Epsilon, Tessal::detail::SmallestKeptFloat());
    // This machine keeps subnormals.
    EXPECT_EQ(MMathf::Epsilon, std::numeric_limits<float>::denorm_min());
}

// C++ leaves the order of dynamic initialisation between source files open. If Epsilon were still
// waiting for its turn when EarlyReads.cpp copied it, the copy would hold 0.
TEST(MMathfConstants, EpsilonIsSetForGlobalInitialisersOfOtherFiles) {
    EXPECT_TRUE(SameFloat(mathtest::EpsilonAtStart, std::numeric_limits<float>::denorm_min()));
    EXPECT_TRUE(SameFloat(MMathf::Epsilon, std::ldexp(1.0f, -149)));
}

#if defined(__SSE__)
TEST(MMathfConstants, EpsilonProbeSeesFlushToZero) {
    unsigned saved = _mm_getcsr();
    _mm_setcsr(saved | 0x8040u); // flush-to-zero and denormals-are-zero
    float probed = Tessal::detail::SmallestKeptFloat();
    // Restored before the check, so neither the assertion nor later tests on this thread run with
    // subnormals flushed.
    _mm_setcsr(saved);
    EXPECT_EQ(probed, std::numeric_limits<float>::min());
}
#endif

// The wants are exact floats, so a change of precision in an intermediate step can fail a check by
// one ulp. Csc(0) has to come out as +infinity, and the root of a negative number as NaN.
TEST(MMathfElementary, DerivedFunctionsFinishInSinglePrecision) {
    EXPECT_TRUE(SameFloat(MMathf::Crd(MMathf::PI), 2.0f));
    EXPECT_TRUE(SameFloat(MMathf::Ver(0.0f), 0.0f));
    EXPECT_TRUE(SameFloat(MMathf::Cvs(0.0f), 1.0f));
    EXPECT_TRUE(SameFloat(MMathf::Csc(0.0f), kInf));
    EXPECT_TRUE(SameFloat(MMathf::Sec(0.0f), 1.0f));
    // sin of the float PI, narrowed from double, is about -8.742278e-8.
    EXPECT_TRUE(SameFloat(MMathf::Sin(MMathf::PI), -8.742278e-8f));
    EXPECT_TRUE(SameFloat(MMathf::Atan2(1.0f, 0.0f), 1.5707964f));
    EXPECT_TRUE(std::isnan(MMathf::Sqrt(-1.0f)));
    EXPECT_TRUE(SameFloat(MMathf::Sqrt(2.0f), MMathf::SQRT2));
    EXPECT_TRUE(SameFloat(MMathf::Exp(1.0f), MMathf::E));
    EXPECT_TRUE(SameFloat(MMathf::Pow(2.0f, 10.0f), 1024.0f));
}

TEST(MMathfElementary, LogToABase) {
    // A bare quotient of logarithms would give infinity for 5 to base 1, and -0 for 5 to base 0,
    // so these bases need their own NaN rule. A value of 1 is exempt for bases 0 and infinity: 0 /
    // -inf gives -0 and 0 / inf gives +0.
    struct Case {
        float value, base;
        float want; // NaN means NaN
    } cases[] = {
        {8, 2, 3},     {100, 10, 2}, {5, 1, kNaN},    {5, 0, kNaN},    {5, kInf, kNaN},
        {1, 0, -0.0f}, {1, kInf, 0}, {kNaN, 2, kNaN}, {2, kNaN, kNaN}, {-8, 2, kNaN},
    };
    for (const Case& c : cases) {
        float got = MMathf::Log(c.value, c.base);
        if (std::isnan(c.want))
            EXPECT_TRUE(std::isnan(got)) << c.value << " base " << c.base;
        else
            EXPECT_TRUE(SameFloat(got, c.want)) << c.value << " base " << c.base;
    }
    EXPECT_TRUE(SameFloat(MMathf::Log10(1000.0f), 3.0f));
    EXPECT_TRUE(SameFloat(MMathf::Log(1.0f), 0.0f));
}

// Halves go to the even neighbour and a negative input that rounds to zero keeps its sign.
// Rounding by floor(x + 0.5f) would break two rows: in float, 0.49999997 + 0.5 is 1, and 8388609 +
// 0.5 is 8388610.
TEST(MMathfRound, NearestIntegerTiesToEven) {
    const Unary cases[] = {
        {2.5f, 2},
        {3.5f, 4},
        {-2.5f, -2},
        {-3.5f, -4},
        {0.5f, 0},
        {1.5f, 2},
        {0.49999997f, 0},
        {-0.5f, -0.0f},
        {-0.3f, -0.0f},
        {0.3f, 0},
        {8388609.0f, 8388609.0f},
        {-1.5f, -2},
        {2.6f, 3},
        {-2.6f, -3},
        {kInf, kInf},
        {-kInf, -kInf},
    };
    for (const Unary& c : cases)
        EXPECT_TRUE(SameFloat(MMathf::Round(c.in), c.want)) << "Round(" << c.in << ")";
    EXPECT_TRUE(std::isnan(MMathf::Round(kNaN)));
}

// Casting an out-of-range or NaN float to int is undefined in C++, so the conversions must settle
// these inputs first: too large gives INT32_MAX, too small INT32_MIN, and NaN gives 0. The row
// 0.49999997 shows that RoundToInt does not suffer from adding 0.5 in float.
TEST(MMathfRound, ToIntRoundsInDoubleAndSaturates) {
    struct Case {
        float in;
        std::int32_t round, floor, ceil;
    } cases[] = {
        {2.5f, 2, 2, 3},
        {-0.5f, 0, -1, 0},
        {-2.5f, -2, -3, -2},
        {0.49999997f, 0, 0, 1},
        {2147483520.0f, 2147483520, 2147483520, 2147483520}, // largest float below 2^31
        {-2147483648.0f, kIntMin, kIntMin, kIntMin},
        {2147483648.0f, kIntMax, kIntMax, kIntMax},
        {-3e9f, kIntMin, kIntMin, kIntMin},
        {kInf, kIntMax, kIntMax, kIntMax},
        {-kInf, kIntMin, kIntMin, kIntMin},
        {kNaN, 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MMathf::RoundToInt(c.in), c.round) << c.in;
        EXPECT_EQ(MMathf::FloorToInt(c.in), c.floor) << c.in;
        EXPECT_EQ(MMathf::CeilToInt(c.in), c.ceil) << c.in;
    }
}

// Divides by the interval, rounds and multiplies back: 12.5 / 5 = 2.5 goes to the even 2, giving
// 10. Unlike Round with one argument, this form takes 0.49999997 to 1 and 8388609 to 8388610, so
// neither form can stand in for the other.
TEST(MMathfRound, SnapIntervalStepsInSinglePrecision) {
    const Binary cases[] = {
        {7.5f, 5, 10},         {12.5f, 5, 10},      {0.75f, 0.5f, 1},
        {1.26f, 0.25f, 1.25f}, {0.49999997f, 1, 1}, {8388609.0f, 1, 8388610.0f},
        {-7.5f, 5, -10},       {-12.5f, 5, -10},    {-0.75f, 0.5f, -1},
        {3.2f, 0.5f, 3},
    };
    for (const Binary& c : cases)
        EXPECT_TRUE(SameFloat(MMathf::Round(c.a, c.b), c.want)) << "Round(" << c.a << ", " << c.b << ")";
}

// The remainder is shifted by the length when their signs differ: 5 % -3 is 2, and 2 - 3 = -1.
// INT32_MIN % -1 and a length of 0 are undefined for the built-in operator and must give 0 here.
// Adding the length to a remainder of the same sign could overflow with lengths near the limits.
TEST(MMathfWrap, ModTakesTheSignOfTheLength) {
    struct Case {
        std::int32_t value, length, want;
    } cases[] = {
        {-1, 5, 4},
        {7, 5, 2},
        {-7, 5, 3},
        {-5, 5, 0},
        {5, -3, -1},
        {-5, -3, -2},
        {0, 7, 0},
        // Outside the usual range: defined results, no overflow.
        {42, 0, 0},
        {kIntMin, 0, 0},
        {kIntMin, -1, 0},
        {kIntMin, kIntMax, kIntMax - 1},
        {kIntMax, kIntMin, -1},
        {-1, kIntMax, kIntMax - 1},
        {1, kIntMin, kIntMin + 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MMathf::Mod(c.value, c.length), c.want) << "Mod(" << c.value << ", " << c.length << ")";
}

// The upper end is included: -1e-9 + 1 rounds to 1 in float, so Repeat can return the length
// itself. A caller that turns the result into an index has to allow for that. An ordinary case is
// 5.5 with length 2, where floor(2.75) = 2 and 5.5 - 4 = 1.5.
TEST(MMathfWrap, RepeatStaysWithinZeroAndLength) {
    const Binary cases[] = {
        {-1, 3, 2},
        {3, 3, 0},
        {5.5f, 2, 1.5f},
        {-1e-9f, 1, 1},
        {0, 1, 0},
        {-0.0f, 1, 0},
        {7, 2.5f, 2},
        // Lengths of 0 or below: NaN for 0, the length itself when negative.
        {1, -3, -3},
        {-1, -3, -3},
        {1, 0, kNaN},
        {kInf, 1, kNaN},
    };
    for (const Binary& c : cases) {
        float got = MMathf::Repeat(c.a, c.b);
        if (std::isnan(c.want))
            EXPECT_TRUE(std::isnan(got)) << "Repeat(" << c.a << ", " << c.b << ")";
        else
            EXPECT_TRUE(SameFloat(got, c.want)) << "Repeat(" << c.a << ", " << c.b << ")";
    }
}

// Negative values count up from the floor below, so -0.25 gives -0.25 + 1 = 0.75. As in Repeat, a
// tiny negative value rounds up to 1.
TEST(MMathfWrap, FracIsValueMinusFloor) {
    const Unary cases[] = {{-0.25f, 0.75f}, {-1e-9f, 1}, {1.5f, 0.5f}, {2, 0}, {-3, 0}};
    for (const Unary& c : cases)
        EXPECT_TRUE(SameFloat(MMathf::Frac(c.in), c.want)) << "Frac(" << c.in << ")";
    EXPECT_EQ(MMathf::Frac(engine::Vector2(1.5f, -1.5f)), engine::Vector2(0.5f, 0.5f));
    EXPECT_EQ(MMathf::Frac(engine::Vector4(-0.25f, 0.25f, 3, -1e-9f)), engine::Vector4(0.75f, 0.25f, 0, 1));
}

// Wraps to twice the length, then folds: 3 with length 2 stays 3 within 4, and 2 - |3 - 2| = 1.
// For length -2 the wrap gives -4, and -2 - |-4 + 2| = -4.
TEST(MMathfWrap, PingPongBouncesBetweenZeroAndLength) {
    const Binary cases[] = {
        {0, 2, 0}, {2, 2, 2},       {3, 2, 1},  {5, 2, 1},   {-1, 2, 1},
        {4, 2, 0}, {0.5f, 2, 0.5f}, {-3, 2, 1}, {1, -2, -4}, {1, 0, kNaN},
    };
    for (const Binary& c : cases) {
        float got = MMathf::PingPong(c.a, c.b);
        if (std::isnan(c.want))
            EXPECT_TRUE(std::isnan(got)) << "PingPong(" << c.a << ", " << c.b << ")";
        else
            EXPECT_TRUE(SameFloat(got, c.want)) << "PingPong(" << c.a << ", " << c.b << ")";
    }
    // -t wraps to 4 - t, which is as far from 2 as t is, so both directions must agree to the last
    // bit.
    for (float t : {0.3f, 1.7f, 2.9f, 10.25f})
        EXPECT_TRUE(SameFloat(MMathf::PingPong(-t, 2), MMathf::PingPong(t, 2))) << t;
}

// The difference must be strictly below a millionth of the larger magnitude, or below 8 * Epsilon
// near zero. At 1e6 the tolerance is about 1, so 0.5 passes and 2 does not; next to 0, seven of
// the smallest steps pass and eight do not.
TEST(MMathfCompare, ApproximatelyIsRelativeWithAFloor) {
    const float tiny = std::numeric_limits<float>::denorm_min();
    struct Case {
        float a, b;
        bool want;
    } cases[] = {
        {1, 1.000001f, true},      {1, 1.000002f, false},   {0, 0, true},
        {1e6f, 1e6f + 0.5f, true}, {1e6f, 1e6f + 2, false}, {0, tiny * 7, true},
        {0, tiny * 8, false},      {kNaN, kNaN, false},     {-1, 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MMathf::Approximately(c.a, c.b), c.want) << c.a << " ~ " << c.b;
}

// Sign has no zero result: both zeros count as positive, and NaN, which fails the comparison with
// 0, gives -1. SignWithZero returns 0 strictly inside the threshold, so a value equal to 0.1 keeps
// its sign.
TEST(MMathfSign, SignAndSignWithZero) {
    EXPECT_EQ(MMathf::Sign(0.0f), 1);
    EXPECT_EQ(MMathf::Sign(-0.0f), 1);
    EXPECT_EQ(MMathf::Sign(kNaN), -1);
    EXPECT_EQ(MMathf::Sign(-2.0f), -1);
    EXPECT_EQ(MMathf::Sign(0), 1);
    EXPECT_EQ(MMathf::Sign(-7), -1);
    EXPECT_EQ(MMathf::SignWithZero(0), 0);
    EXPECT_EQ(MMathf::SignWithZero(-3), -1);
    EXPECT_EQ(MMathf::SignWithZero(0.05f, 0.1f), 0);
    EXPECT_EQ(MMathf::SignWithZero(-0.1f, 0.1f), -1);
    EXPECT_EQ(MMathf::SignWithZero(0.1f, 0.1f), 1);
}

TEST(MMathfAbs, ClearsTheSignAndSaturatesTheSmallestInt) {
    EXPECT_TRUE(SameFloat(MMathf::Abs(-0.0f), 0.0f));
    EXPECT_TRUE(std::isnan(MMathf::Abs(kNaN)));
    EXPECT_EQ(MMathf::Abs(-5), 5);
    // -INT32_MIN does not fit in an int32_t, so the result stops at INT32_MAX.
    EXPECT_EQ(MMathf::Abs(kIntMin), kIntMax);
    EXPECT_EQ(MMathf::Abs(engine::Vector3(-1, 2, -0.0f)), engine::Vector3(1, 2, 0));
}

// With swapped bounds, as in 5 between 10 and 0, the upper argument decides and the result is 0.
// NaN fails both comparisons and passes through, so clamping does not remove it. Clamp01 turns -0
// into +0.
TEST(MMathfClamp, OrderOfTheTwoTestsDecidesNaNAndSwappedBounds) {
    EXPECT_TRUE(SameFloat(MMathf::Clamp(5.0f, 10.0f, 0.0f), 0.0f));
    EXPECT_EQ(MMathf::Clamp(5, 10, 0), 0);
    EXPECT_EQ(MMathf::Clamp(-5, 0, 10), 0);
    EXPECT_TRUE(std::isnan(MMathf::Clamp(kNaN, 0.0f, 1.0f)));
    EXPECT_TRUE(SameFloat(MMathf::Clamp01(-0.0f), 0.0f));
    EXPECT_TRUE(SameFloat(MMathf::Clamp01(1.5f), 1.0f));
    EXPECT_TRUE(std::isnan(MMathf::Clamp01(kNaN)));
    EXPECT_TRUE(SameFloat(MMathf::ClampNeg1to1(-3.0f), -1.0f));
    EXPECT_TRUE(std::isnan(MMathf::ClampNeg1to1(kNaN)));
}

// Min(a, b) acts as a < b ? a : b, so a NaN in a yields b and a NaN in b is returned. Grouping
// matters for four arguments: folding 3, 4, NaN, 5 from the left would end in 5, where the pairs
// give 3.
TEST(MMathfMinMax, SecondArgumentWinsWhenTheComparisonFails) {
    EXPECT_TRUE(SameFloat(MMathf::Min(kNaN, 1.0f), 1.0f));
    EXPECT_TRUE(std::isnan(MMathf::Min(1.0f, kNaN)));
    EXPECT_TRUE(SameFloat(MMathf::Max(kNaN, 1.0f), 1.0f));
    EXPECT_TRUE(std::isnan(MMathf::Max(1.0f, kNaN)));
    EXPECT_TRUE(SameFloat(MMathf::Min(3.0f, 1.0f, 2.0f), 1.0f));
    EXPECT_TRUE(SameFloat(MMathf::Min(3.0f, 4.0f, 2.0f, 5.0f), 2.0f));
    EXPECT_TRUE(SameFloat(MMathf::Max(3.0f, 1.0f, 2.0f), 3.0f));
    EXPECT_TRUE(SameFloat(MMathf::Max(3.0f, 4.0f, 2.0f, 5.0f), 5.0f));
    // Min(Min(a, b), Min(c, d)): a NaN in c gives d.
    EXPECT_TRUE(SameFloat(MMathf::Min(3.0f, 4.0f, kNaN, 5.0f), 3.0f));
    EXPECT_EQ(MMathf::Min(3, -1, 2), -1);
    EXPECT_EQ(MMathf::Max(3, -1, 7), 7);
}

// The array forms treat NaN as smaller than any number wherever it stands: Min returns it, and Max
// passes over it unless there is nothing else. This differs from the two-argument forms, whose
// result depends on position. An empty span has no answer and throws.
TEST(MMathfMinMax, ArraysRejectEmptyAndOrderNaNFirst) {
    std::vector<float> empty;
    EXPECT_THROW(MMathf::Min(std::span<const float>(empty)), engine::InvalidOperationException);
    EXPECT_THROW(MMathf::Max(std::span<const std::int32_t>()), engine::InvalidOperationException);
    std::vector<float> values{3, -2, 8};
    EXPECT_EQ(MMathf::Min(values), -2);
    EXPECT_EQ(MMathf::Max(values), 8);
    std::vector<float> withNaN{3, kNaN, 8};
    EXPECT_TRUE(std::isnan(MMathf::Min(withNaN)));
    EXPECT_EQ(MMathf::Max(withNaN), 8);
    std::vector<float> allNaN{kNaN, kNaN};
    EXPECT_TRUE(std::isnan(MMathf::Max(allNaN)));
    std::vector<std::int32_t> ints{4, kIntMin, kIntMax};
    EXPECT_EQ(MMathf::Min(ints), kIntMin);
    EXPECT_EQ(MMathf::Max(ints), kIntMax);
}

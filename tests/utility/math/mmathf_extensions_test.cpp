/*
 * Checks the helpers of MMathfExtensions on scalars, vectors and colours, including those that
 * have a counterpart in MMathf. The wrappers must keep the counterpart's edge rules, so ties, NaN,
 * saturation and swapped bounds appear again here. Vector results are compared with the vector's
 * own equality, which does not tell -0 from +0; where the sign matters, a component is checked by
 * bits or by std::signbit. The tests hold no state and can run in any order.
 */
#include "utility/MMathfExtensions.h"

#include "tests/utility/math/FloatBits.h"
#include "utility/MMathf.h"

#include <cmath>
#include <limits>

using engine::Color;
using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;
using engine::Vector3Int;
using engine::Vector4;
using mathtest::SameFloat;
using Tessal::MMathf;
using X = Tessal::MMathfExtensions;

namespace {
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
} // namespace

// The rows 1 and 2 lie on the bounds and separate the two functions. NaN fails the comparisons and
// is in neither range.
TEST(MMathfExtensions, WithinIncludesAndBetweenExcludesTheBounds) {
    struct Case {
        float v;
        bool within, between;
    } cases[] = {
        {1, true, false}, {2, true, false}, {1.5f, true, true}, {0.5f, false, false}, {kNaN, false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(X::Within(c.v, 1, 2), c.within) << c.v;
        EXPECT_EQ(X::Between(c.v, 1, 2), c.between) << c.v;
    }
}

// NextMod and PrevMod step by one and then wrap as Mod does: 4 of 5 goes to 0, and 0 goes back to
// 4. With length -3, 5 - 1 = 4 leaves 1, and 1 - 3 = -2. At INT32_MAX the step itself wraps, so
// with length 10 the successor of 7 is 2, not 8.
TEST(MMathfExtensions, ModWrapsAndTakesTheSignOfTheLength) {
    struct Case {
        std::int32_t value, length, mod, next, prev;
    } cases[] = {
        {-1, 5, 4, 0, 3},
        {4, 5, 4, 0, 3},
        {0, 5, 0, 1, 4},
        {7, 5, 2, 3, 1},
        {5, -3, -1, 0, -2},
        {3, 0, 0, 0, 0},
        // value + 1 wraps to INT32_MIN; value - 1 wraps to INT32_MAX.
        {kIntMax, 10, 7, 2, 6},
        {kIntMin, 10, 2, 3, 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(X::Mod(c.value, c.length), c.mod) << c.value << " " << c.length;
        EXPECT_EQ(X::Mod(c.value, c.length), MMathf::Mod(c.value, c.length));
        EXPECT_EQ(X::NextMod(c.value, c.length), c.next) << c.value << " " << c.length;
        EXPECT_EQ(X::PrevMod(c.value, c.length), c.prev) << c.value << " " << c.length;
    }
}

// Each component follows the scalar rule, including saturation at the int limits and 0 for NaN.
TEST(MMathfExtensions, VectorRoundingHalvesToEven) {
    EXPECT_EQ(X::RoundToInt(Vector2(2.5f, -3.5f)), Vector2Int(2, -4));
    EXPECT_EQ(X::Round(Vector2(0.5f, 1.5f)), Vector2(0, 2));
    EXPECT_EQ(X::RoundToInt(Vector3(-0.5f, 0.49999997f, 1e10f)), Vector3Int(0, 0, kIntMax));
    EXPECT_EQ(X::RoundToInt(Vector3(kNaN, -1e10f, 3.5f)), Vector3Int(0, kIntMin, 4));
    EXPECT_EQ(X::Round(Vector4(2.5f, -2.5f, 3.5f, -0.3f)), Vector4(2, -2, 4, 0));
    // The Vector4 check above accepts -0 as 0, so the kept sign needs this separate test.
    EXPECT_TRUE(std::signbit(X::Round(Vector3(-0.3f, 0, 0)).x));
    EXPECT_EQ(X::Floor(Vector3(1.5f, -1.5f, 2)), Vector3(1, -2, 2));
    EXPECT_EQ(X::Ceil(Vector4(1.5f, -1.5f, 2, 0.1f)), Vector4(2, -1, 2, 1));
    EXPECT_EQ(X::RoundToInt(2.5f), 2);
    EXPECT_EQ(X::FloorToInt(-0.5f), -1);
    EXPECT_EQ(X::CeilToInt(-0.5f), 0);
    // The snapping form adds its half in float, so 8388609 moves up even with an interval of 1.
    EXPECT_TRUE(SameFloat(X::Round(8388609.0f, 1), 8388610.0f));
}

// Vectors of length 1e-5 or less count as having no direction and become zero. (0, 0.000007,
// 0.000007) is about 9.9e-6 long and falls under this. Longer ones are normalised and scaled: (3,
// 4) to length 10 is (0.6, 0.8) * 10 = (6, 8).
TEST(MMathfExtensions, MagnitudeControl) {
    EXPECT_EQ(X::WithMagnitude(Vector2(0, 0), 5), Vector2(0, 0));
    EXPECT_EQ(X::WithMagnitude(Vector2(0.00001f, 0), 5), Vector2(0, 0));
    EXPECT_EQ(X::WithMagnitude(Vector3(0, 0.000007f, 0.000007f), 5), Vector3(0, 0, 0));
    EXPECT_EQ(X::WithMagnitude(Vector2(3, 4), 10), Vector2(6, 8));
    EXPECT_EQ(X::WithMagnitude(Vector3(0, 0, -2), 3), Vector3(0, 0, -3));
    EXPECT_EQ(X::DirTo(Vector2(1, 1), Vector2(1, 1)), Vector2(0, 0));
    EXPECT_EQ(X::DirTo(Vector3(1, 1, 1), Vector3(1, 1, 1)), Vector3(0, 0, 0));
    EXPECT_EQ(X::DirTo(Vector2(0, 0), Vector2(3, 4)), Vector2(0.6f, 0.8f));

    // (3, 4) has length 5. Above the maximum 2 it becomes (0.6, 0.8) * 2; below the minimum 6 it
    // becomes (0.6, 0.8) * 6. With the bounds swapped to 6 and 2 the minimum wins, whereas the
    // scalar Clamp lets the maximum win.
    struct Case {
        float min, max;
        Vector2 want;
    } cases[] = {{1, 2, {1.2f, 1.6f}}, {6, 10, {3.6f, 4.8f}}, {1, 10, {3, 4}}, {6, 2, {3.6f, 4.8f}}};
    for (const Case& c : cases) {
        Vector2 got = X::ClampMagnitude(Vector2(3, 4), c.min, c.max);
        EXPECT_FLOAT_EQ(got.x, c.want.x) << c.min << " " << c.max; // within 4 ulps
        EXPECT_FLOAT_EQ(got.y, c.want.y) << c.min << " " << c.max;
    }
    // Within the bounds the vector comes back as it was, without a trip through normalising and
    // scaling.
    EXPECT_EQ(X::ClampMagnitude(Vector2(3, 4), 1, 10), Vector2(3, 4));
    EXPECT_EQ(X::ClampMagnitude(Vector3(0, 3, 4), 1, 2), Vector3(0, 3.0f / 5 * 2, 4.0f / 5 * 2));
    // A zero vector has no direction to scale: it stays zero.
    EXPECT_EQ(X::ClampMagnitude(Vector2(0, 0), 1, 2), Vector2(0, 0));
    EXPECT_EQ(X::ClampMagnitude(Vector3(0, 0, 0), 1, 2), Vector3(0, 0, 0));
    // A length of 0 lies above the maximum -2, so this reaches the upper bound with a zero vector
    // as well.
    EXPECT_EQ(X::ClampMagnitude(Vector2(0, 0), -1, -2), Vector2(0, 0));
}

// Repeats the scalar edge cases: -1e-9 gives a fraction of 1, -0 is clamped to +0, and swapped
// bounds give the upper argument.
TEST(MMathfExtensions, FractionsAndClamping) {
    EXPECT_TRUE(SameFloat(X::Frac(-0.25f), 0.75f));
    EXPECT_EQ(X::Frac(Vector2(1.5f, -1.5f)), Vector2(0.5f, 0.5f));
    EXPECT_EQ(X::Frac(Vector3(1.5f, -1.5f, -1e-9f)), Vector3(0.5f, 0.5f, 1));
    EXPECT_EQ(X::Frac(Vector4(0.25f, -0.25f, 2, -2)), Vector4(0.25f, 0.75f, 0, 0));
    EXPECT_EQ(X::Clamp01(Vector3(-1, 0.5f, 2)), Vector3(0, 0.5f, 1));
    EXPECT_EQ(X::Clamp01(Vector4(-1, 0.5f, 2, 1)), Vector4(0, 0.5f, 1, 1));
    EXPECT_TRUE(SameFloat(X::Clamp01(Vector2(-0.0f, 3)).x, 0));
    EXPECT_TRUE(SameFloat(X::ClampNeg1to1(-3), -1));
    EXPECT_TRUE(SameFloat(X::Clamp(5, 10, 0), 0));
    // AtLeast raises its value to the bound and AtMost lowers it, so they act as a maximum and a
    // minimum respectively.
    EXPECT_TRUE(SameFloat(X::AtLeast(1, 3), 3));
    EXPECT_TRUE(SameFloat(X::AtMost(5, 3), 3));
    EXPECT_TRUE(SameFloat(X::Square(-3), 9));
    EXPECT_TRUE(SameFloat(X::Abs(-0.0f), 0));
    EXPECT_TRUE(SameFloat(X::Magnitude(-2), 2));
    EXPECT_TRUE(SameFloat(X::Repeat(-1e-9f, 1), 1));
}

// Components are compared in order with the two-argument rule, so the place of a NaN decides:
// first, it is dropped in favour of 1; last, it is the result.
TEST(MMathfExtensions, ComponentMinMaxKeepTheNaNRule) {
    EXPECT_TRUE(SameFloat(X::Min(Vector2(2, 1)), 1));
    EXPECT_TRUE(SameFloat(X::Min(Vector3(2, -1, 3)), -1));
    EXPECT_TRUE(SameFloat(X::Min(Vector4(2, 5, 3, 0)), 0));
    EXPECT_TRUE(SameFloat(X::Max(Vector2(2, 1)), 2));
    EXPECT_TRUE(SameFloat(X::Max(Vector3(2, -1, 3)), 3));
    EXPECT_TRUE(SameFloat(X::Max(Vector4(2, 5, 3, 0)), 5));
    EXPECT_TRUE(SameFloat(X::Min(Vector2(kNaN, 1)), 1));
    EXPECT_TRUE(std::isnan(X::Max(Vector2(1, kNaN))));
}

// MultiplyRGB keeps the alpha of its first argument and ignores that of the second, here 0.
// Products are not clamped, so a blue of 1 times 2 stays 2.
TEST(MMathfExtensions, ColourChannels) {
    EXPECT_EQ(X::MultiplyRGB(Color(0.5f, 0.5f, 0.5f, 0.5f), Color(2, 2, 2, 0)), Color(1, 1, 1, 0.5f));
    EXPECT_EQ(X::MultiplyRGB(Color(0.5f, 0.25f, 1, 0.5f), 2.0f), Color(1, 0.5f, 2, 0.5f));
    EXPECT_EQ(X::MultiplyA(Color(0.5f, 0.25f, 1, 0.5f), 0.5f), Color(0.5f, 0.25f, 1, 0.25f));
    EXPECT_EQ(X::WithAlpha(Color(0.1f, 0.2f, 0.3f, 1), 0), Color(0.1f, 0.2f, 0.3f, 0));
}

// 20 lies at twice the input range, so it maps to 100 + 2 * 100 = 300, and -5 lies at -0.5, giving
// 50.
TEST(MMathfExtensions, RemapDoesNotClamp) {
    EXPECT_TRUE(SameFloat(X::Remap(5, 0, 10, 100, 200), 150));
    EXPECT_TRUE(SameFloat(X::Remap(20, 0, 10, 100, 200), 300));
    EXPECT_TRUE(SameFloat(X::Remap(-5, 0, 10, 100, 200), 50));
}

// XZ drops y, so the caller has to hand it back to XZtoXYZ. The bit comparison makes sure that a y
// of -0 survives and a large one is not rounded.
TEST(MMathfExtensions, SwizzlesRoundTrip) {
    for (Vector3 p : {Vector3(1, 2, 3), Vector3(-0.5f, 1e20f, -7), Vector3(0, -0.0f, 4)}) {
        Vector3 back = X::XZtoXYZ(X::XZ(p), p.y);
        EXPECT_TRUE(SameFloat(back.x, p.x) && SameFloat(back.y, p.y) && SameFloat(back.z, p.z));
    }
    EXPECT_EQ(X::FlattenY(Vector3(1, 2, 3)), Vector3(1, 0, 3));
    EXPECT_EQ(X::To(Vector2(1, 1), Vector2(4, 5)), Vector2(3, 4));
    EXPECT_EQ(X::To(Vector3(1, 1, 1), Vector3(4, 5, 6)), Vector3(3, 4, 5));
}

// Quarter turns swap components and flip one sign, so they are exact. Rotate goes through sine and
// cosine in radians, and the float PI / 2 is not quite a right angle, hence the tolerances.
TEST(MMathfExtensions, PlaneRotations) {
    EXPECT_EQ(X::Rotate90CW(Vector2(1, 0)), Vector2(0, -1));
    EXPECT_EQ(X::Rotate90CCW(Vector2(1, 0)), Vector2(0, 1));
    EXPECT_NEAR(X::Angle(Vector2(0, 1)), MMathf::PI / 2, 1e-7f);
    EXPECT_TRUE(SameFloat(X::Angle(Vector2(-1, 0)), MMathf::PI));
    Vector2 r = X::Rotate(Vector2(1, 0), MMathf::PI / 2);
    EXPECT_NEAR(r.x, 0, 1e-7f);
    EXPECT_NEAR(r.y, 1, 1e-7f);
    Vector2 around = X::RotateAround(Vector2(2, 1), Vector2(1, 1), MMathf::PI);
    EXPECT_NEAR(around.x, 0, 1e-6f);
    EXPECT_NEAR(around.y, 1, 1e-6f);
    // The offset from the pivot is zero, so rotating it adds nothing and the pivot comes back for
    // any angle.
    EXPECT_EQ(X::RotateAround(Vector2(3, 4), Vector2(3, 4), 1.0f), Vector2(3, 4));
}

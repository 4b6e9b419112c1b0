/*
 * Checks the random generator's repeatability, its mapping of raw bits to floats, its range ends,
 * shuffling and the shapes drawn from it. The generator's state is shared between calls, so a test
 * that draws seeds it with InitState first and does not depend on what ran before. The
 * UnitFromBits and Lerp tests pass their inputs directly and need no seed.
 */
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <set>
#include <vector>

using namespace engine;

TEST(Random, SameSeedGivesSameSequence) {
    // Mixes the three kinds of draw, so a kind that kept state outside the seed would break the
    // comparison below.
    auto draw = [] {
        std::vector<float> values;
        for (int i = 0; i < 50; ++i) {
            values.push_back(Random::Value());
            values.push_back(static_cast<float>(Random::Range(-5, 17)));
            values.push_back(Random::Range(-2.0f, 3.0f));
        }
        return values;
    };
    Random::InitState(1234);
    auto first = draw();
    Random::InitState(1234);
    EXPECT_EQ(first, draw());
    Random::InitState(1235);
    EXPECT_NE(first, draw());
}

TEST(Random, UnitMappingReachesBothEnds) {
    EXPECT_EQ(Random::UnitFromBits(0), 0.0f);
    // 0xFF still gives 0 and 0x100 gives more, so the low eight bits add nothing here; the other
    // 24 fit a float exactly.
    EXPECT_EQ(Random::UnitFromBits(0xFFu), 0.0f);
    EXPECT_EQ(Random::UnitFromBits(0xFFFFFFFFu), 1.0f);
    EXPECT_LT(Random::UnitFromBits(0xFFFFFEFFu), 1.0f);
    EXPECT_GT(Random::UnitFromBits(0x100u), 0.0f);
}

TEST(Random, FloatRangeMappingIsExactAtBothEnds) {
    struct Case {
        float min, max;
    };
    // For -FLT_MAX to FLT_MAX the difference max - min overflows to infinity, so a plain min +
    // (max - min) * t fails. Case 5 to -2.5 is reversed, which is why the bounds for mid are
    // sorted.
    for (Case c : {Case{0.1f, 0.7f}, Case{-3.3f, 12.9f}, Case{-FLT_MAX, FLT_MAX}, Case{5.0f, -2.5f},
                   Case{1e-30f, 1e30f}}) {
        EXPECT_EQ(Random::Lerp(c.min, c.max, 0.0f), c.min);
        EXPECT_EQ(Random::Lerp(c.min, c.max, 1.0f), c.max);
        float mid = Random::Lerp(c.min, c.max, 0.5f);
        EXPECT_TRUE(std::isfinite(mid));
        EXPECT_GE(mid, std::min(c.min, c.max));
        EXPECT_LE(mid, std::max(c.min, c.max));
    }
}

TEST(Random, FloatRangeStaysInside) {
    Random::InitState(7);
    for (int i = 0; i < 10000; ++i) {
        float v = Random::Range(0.1f, 0.7f);
        ASSERT_GE(v, 0.1f);
        ASSERT_LE(v, 0.7f);
        float u = Random::Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, IntRangeExcludesMaxAndHitsEveryOtherValue) {
    Random::InitState(99);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    // About 400 draws fall on each of the five values, so a missing one means the mapping cannot
    // reach it.
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST(Random, IntRangeEdgeCases) {
    Random::InitState(3);
    struct Case {
        int min, max, expected;
    };
    // An empty or reversed range gives min, as in 10 to 4 giving 10; a range one wide, 7 to 8, can
    // only give 7.
    for (Case c : {Case{5, 5, 5}, Case{10, 4, 10}, Case{INT_MAX, INT_MIN, INT_MAX}, Case{7, 8, 7},
                   Case{INT_MAX - 1, INT_MAX, INT_MAX - 1}})
        EXPECT_EQ(Random::Range(c.min, c.max), c.expected) << c.min << " " << c.max;
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        // The width here is 2^32 - 1, which does not fit in an int, so computing it in signed
        // arithmetic would overflow.
        int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, IntRangeIsRoughlyUniform) {
    Random::InitState(5);
    std::vector<int> counts(6);
    for (int i = 0; i < 60000; ++i)
        ++counts[static_cast<size_t>(Random::Range(0, 6))];
    // The standard deviation of a count is about 91, so a margin of 500 is more than five of them.
    for (int c : counts)
        EXPECT_NEAR(c, 10000, 500);
}

TEST(Random, ShuffleSwapsEachIndexWithADrawFromItselfToTheEnd) {
    std::vector<int> list{10, 11, 12, 13, 14, 15};
    std::vector<int> expected = list;
    Random::InitState(42);
    // The last index draws as well, from Range(5, 6), though it can only swap with itself. Leaving
    // that draw out would keep the order but change the generator's state afterwards.
    for (int i = 0; i < static_cast<int>(expected.size()); ++i)
        std::swap(expected[static_cast<size_t>(i)],
                  expected[static_cast<size_t>(Random::Range(i, static_cast<int>(expected.size())))]);
    Random::InitState(42);
    Random::Shuffle(list);
    EXPECT_EQ(list, expected);

    // n draws for n elements: the generator ends where n draws leave it.
    Random::InitState(42);
    Random::Shuffle(list);
    float afterShuffle = Random::Value();
    Random::InitState(42);
    for (int i = 0; i < 6; ++i)
        Random::Range(i, 6);
    EXPECT_EQ(Random::Value(), afterShuffle);

    std::vector<int> empty;
    Random::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
}

TEST(Random, UnitShapesStayInBounds) {
    Random::InitState(11);
    float maxCircle = 0, maxSphere = 0;
    for (int i = 0; i < 5000; ++i) {
        Vector2 c = Random::InsideUnitCircle();
        ASSERT_LE(c.SqrMagnitude(), 1.0f);
        maxCircle = std::max(maxCircle, c.Magnitude());
        Vector3 s = Random::InsideUnitSphere();
        ASSERT_LE(s.SqrMagnitude(), 1.0f);
        maxSphere = std::max(maxSphere, s.Magnitude());
        ASSERT_NEAR(Random::OnUnitSphere().Magnitude(), 1.0f, 1e-6f);
        Quaternion q = Random::RotationUniform();
        ASSERT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
    }
    // Uniform inside: the samples reach close to the rim, not only the middle.
    EXPECT_GT(maxCircle, 0.99f);
    EXPECT_GT(maxSphere, 0.98f);
}

TEST(Random, InsideUnitCircleIsUniformOverArea) {
    Random::InitState(13);
    int inner = 0;
    const int total = 20000;
    for (int i = 0; i < total; ++i)
        inner += Random::InsideUnitCircle().Magnitude() <= 0.5f;
    // Half the radius holds a quarter of the area; a radius drawn uniformly would give 0.5
    // instead.
    EXPECT_NEAR(inner / static_cast<double>(total), 0.25, 0.02);
}

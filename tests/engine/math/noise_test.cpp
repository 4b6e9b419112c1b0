/*
 * Checks Perlin noise in two dimensions at whole-number coordinates, over a grid of samples and
 * for NaN, infinite and huge inputs.
 */
#include "engine/math/Noise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace engine;

TEST(Noise, HalfAtLatticePoints) {
    for (float x : {0.0f, 1.0f, -3.0f, 255.0f, 256.0f, 1e6f})
        EXPECT_FLOAT_EQ(Noise::Perlin(x, 7.0f), 0.5f) << x;
}

TEST(Noise, DeterministicContinuousAndInRange) {
    float lo = 1, hi = 0;
    for (int i = 0; i < 200; ++i)
        for (int j = 0; j < 200; ++j) {
            // x runs from -3 to about 4.36 and y from -4 to about 4.16, so negative cells are
            // sampled too.
            float x = i * 0.037f - 3.0f, y = j * 0.041f - 4.0f;
            float n = Noise::Perlin(x, y);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            ASSERT_EQ(n, Noise::Perlin(x, y));
            ASSERT_NEAR(n, Noise::Perlin(x + 1e-3f, y), 0.01f);
            lo = std::min(lo, n);
            hi = std::max(hi, n);
        }
    // A constant 0.5 would pass the checks in the loop; these two bounds demand real variation.
    EXPECT_LT(lo, 0.3f);
    EXPECT_GT(hi, 0.7f);
}

TEST(Noise, ExtremeInputsAreSafe) {
    float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(Noise::Perlin(std::nanf(""), 0), 0.5f);
    EXPECT_EQ(Noise::Perlin(inf, -inf), 0.5f);
    float n = Noise::Perlin(-3.4e38f, 3.4e38f);
    EXPECT_GE(n, 0.0f);
    EXPECT_LE(n, 1.0f);
}

/*
 * Checks MRandom against the raw draws of engine::Random, which it shares as one global generator.
 * DrawsAfter looks ahead at the coming values and seeds again, so the next MRandom call consumes
 * exactly those values and its result can be predicted. Two special seeds force the draws 0 and 1
 * to test the ends of ranges, and repeated sampling with fixed tolerances checks how often rolls
 * succeed. Since each draw moves the generator on, a test must seed again before each prediction.
 */
#include "utility/MRandom.h"

#include "engine/math/Random.h"
#include "utility/MMathf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using engine::Random;
using Tessal::MMathf;
using Tessal::MRandom;

namespace {

// Seeds whose first draw of Random::Value is exactly 0 and exactly 1.
constexpr std::uint32_t kSeedFirstDrawZero = 10483741;
constexpr std::uint32_t kSeedFirstDrawOne = 6789416;

// The next `count` values of Random::Value after seeding with `seed`; the generator is left re-seeded.
std::vector<float> DrawsAfter(std::uint32_t seed, int count) {
    Random::InitState(seed);
    std::vector<float> draws;
    for (int i = 0; i < count; ++i)
        draws.push_back(Random::Value());
    // Without this the caller's next draw would be the one after those returned.
    Random::InitState(seed);
    return draws;
}

class MRandomTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The two seeds are tied to the generator's algorithm. If that changes, these fatal checks
        // fail and the test bodies do not run on a wrong premise.
        ASSERT_EQ(DrawsAfter(kSeedFirstDrawZero, 1)[0], 0.0f);
        ASSERT_EQ(DrawsAfter(kSeedFirstDrawOne, 1)[0], 1.0f);
        // Starting point for tests that set no seed themselves, so their counts repeat on each
        // run.
        Random::InitState(7);
    }
};

} // namespace

TEST_F(MRandomTest, Roll01SucceedsWhenTheDrawIsAtMostTheChance) {
    Random::InitState(kSeedFirstDrawZero);
    EXPECT_TRUE(MRandom::Roll01(0.0f)) << "a draw of exactly 0 meets a chance of 0";
    // The roll above used up the draw of 0, so it has to be set up again.
    Random::InitState(kSeedFirstDrawZero);
    EXPECT_FALSE(MRandom::Roll01(-1e-30f));
    Random::InitState(kSeedFirstDrawOne);
    EXPECT_TRUE(MRandom::Roll01(1.0f)) << "a draw of exactly 1 meets a chance of 1";

    // A chance of 0 is met only by a draw of exactly 0, which this seeded sequence does not
    // contain.
    int zeroHits = 0;
    for (int i = 0; i < 20000; ++i) {
        EXPECT_TRUE(MRandom::Roll01(1.0f));
        EXPECT_FALSE(MRandom::Roll01(-0.5f));
        zeroHits += MRandom::Roll01(0.0f) ? 1 : 0;
    }
    EXPECT_EQ(zeroHits, 0);
}

TEST_F(MRandomTest, Roll01ComparesOneDrawWithTheChance) {
    for (std::uint32_t seed = 1; seed < 200; ++seed) {
        const float draw = DrawsAfter(seed, 1)[0];
        // The expected value uses the same draw that Roll01 is about to take. One call per seed
        // also shows that the comparison is with the first draw.
        EXPECT_EQ(MRandom::Roll01(0.3f), draw <= 0.3f) << "seed " << seed;
    }
}

TEST_F(MRandomTest, IntRollSucceedsChancePlusOneTimesInChanceMax) {
    for (int chanceMax : {1, 2, 7, 100, 1000}) {
        // The draw goes from 0 to chanceMax - 1, so a chance of chanceMax - 1 covers all of it and
        // cannot fail.
        for (int i = 0; i < 2000; ++i)
            ASSERT_TRUE(MRandom::Roll(chanceMax - 1, chanceMax)) << chanceMax;
    }
    int hits = 0, hitsOfTen = 0;
    constexpr int draws = 100000;
    for (int i = 0; i < draws; ++i) {
        // With 100 values from 0 to 99, a chance of 0 accepts one of them and 9 accepts ten. That
        // means about 1000 and 10000 hits in 100000 draws; the margins are roughly five standard
        // deviations.
        hits += MRandom::Roll(0, 100) ? 1 : 0;
        hitsOfTen += MRandom::Roll(9, 100) ? 1 : 0;
        EXPECT_FALSE(MRandom::Roll(-1, 100));
    }
    EXPECT_NEAR(hits, draws / 100, 150);
    EXPECT_NEAR(hitsOfTen, draws / 10, 500);
}

TEST_F(MRandomTest, IntRollWithAnEmptyRangeDrawsZero) {
    // engine::Random::Range(0, max <= 0) gives 0, so only a negative chance fails.
    EXPECT_TRUE(MRandom::Roll(0, 0));
    EXPECT_TRUE(MRandom::Roll(0, -5));
    EXPECT_FALSE(MRandom::Roll(-1, 0));
}

TEST_F(MRandomTest, FloatRollWithChanceAtOrAboveMaxAlwaysSucceeds) {
    // A draw of 1 scales to 5, the highest value the float range can give, and it still has to
    // meet a chance of 5.
    Random::InitState(kSeedFirstDrawOne);
    EXPECT_TRUE(MRandom::Roll(5.0f, 5.0f)) << "the top of the range itself";
    for (int i = 0; i < 20000; ++i) {
        ASSERT_TRUE(MRandom::Roll(5.0f, 5.0f));
        ASSERT_TRUE(MRandom::Roll(6.0f, 5.0f));
    }
    int hits = 0;
    for (int i = 0; i < 100000; ++i)
        hits += MRandom::Roll(1.0f, 4.0f) ? 1 : 0;
    // A chance of 1 out of 4 is a quarter. The float roll has no extra step as the int roll does,
    // so Roll(1, 4) on ints would give a half.
    EXPECT_NEAR(hits, 25000, 600);
}

TEST_F(MRandomTest, AngleAndUnitSamplesReachBothEnds) {
    Random::InitState(kSeedFirstDrawZero);
    EXPECT_EQ(MRandom::Angle(), 0.0f);
    Random::InitState(kSeedFirstDrawOne);
    // The full turn is included, so both 0 and TAU can occur although they point the same way.
    EXPECT_EQ(MRandom::Angle(), MMathf::TAU);

    // Only x is compared because the special seeds fix just the first draw.
    Random::InitState(kSeedFirstDrawZero);
    EXPECT_EQ(MRandom::InUnitSquare().x, 0.0f);
    Random::InitState(kSeedFirstDrawOne);
    EXPECT_EQ(MRandom::InUnitSquare().x, 1.0f);
    Random::InitState(kSeedFirstDrawZero);
    EXPECT_EQ(MRandom::InUnitCube().x, 0.0f);
    Random::InitState(kSeedFirstDrawOne);
    EXPECT_EQ(MRandom::InUnitCube().x, 1.0f);
}

TEST_F(MRandomTest, MultiDrawMembersDrawInAxisOrder) {
    auto d = DrawsAfter(99, 3);
    engine::Vector2 square = MRandom::InUnitSquare();
    // Fails if the components were drawn in unspecified order, for instance as arguments of one
    // call.
    EXPECT_EQ(square.x, d[0]);
    EXPECT_EQ(square.y, d[1]);

    d = DrawsAfter(99, 3);
    engine::Vector3 cube = MRandom::InUnitCube();
    EXPECT_EQ(cube.x, d[0]);
    EXPECT_EQ(cube.y, d[1]);
    EXPECT_EQ(cube.z, d[2]);

    d = DrawsAfter(99, 2);
    engine::Vector2 onCircle = MRandom::OnUnitCircle();
    // The expected direction uses the same conversion from the same angle, so exact equality is
    // possible.
    EXPECT_EQ(onCircle.x, MMathf::AngToDir(d[0] * MMathf::TAU).x);
    EXPECT_EQ(onCircle.y, MMathf::AngToDir(d[0] * MMathf::TAU).y);
    EXPECT_EQ(Random::Value(), d[1]) << "OnUnitCircle draws once";
}

TEST_F(MRandomTest, SignReadsAreIndependentDraws) {
    bool sawMixedPair = false;
    for (std::uint32_t seed = 1; seed < 300; ++seed) {
        auto d = DrawsAfter(seed, 2);
        const float first = MRandom::Sign();
        const float second = MRandom::Sign();
        // A draw of exactly 0.5 counts as negative, since the comparison is strict.
        EXPECT_EQ(first, d[0] > 0.5f ? 1.0f : -1.0f);
        EXPECT_EQ(second, d[1] > 0.5f ? 1.0f : -1.0f);
        // At least one seed must give two different signs, otherwise a value fixed by the first
        // read would go unnoticed.
        sawMixedPair = sawMixedPair || first != second;
        d = DrawsAfter(seed, 1);
        EXPECT_EQ(MRandom::Direction1D(), d[0] > 0.5f ? 1.0f : -1.0f);
    }
    EXPECT_TRUE(sawMixedPair);
}

TEST_F(MRandomTest, ShapeSamplesStayInTheirShapes) {
    for (int i = 0; i < 5000; ++i) {
        // Points on a circle or sphere are normalized or computed by sine and cosine, so their
        // length may miss 1 slightly in either direction.
        EXPECT_NEAR(MRandom::OnUnitCircle().Magnitude(), 1.0f, 1e-5f);
        EXPECT_LE(MRandom::InUnitCircle().Magnitude(), 1.0f + 1e-6f);
        EXPECT_NEAR(MRandom::OnUnitSphere().Magnitude(), 1.0f, 1e-5f);
        EXPECT_LE(MRandom::InUnitSphere().Magnitude(), 1.0f + 1e-6f);
        const float a = MRandom::Angle();
        EXPECT_TRUE(a >= 0.0f && a <= MMathf::TAU);
        const float r = MRandom::Range(-2.0f, 3.0f);
        EXPECT_TRUE(r >= -2.0f && r <= 3.0f);
        // The int range leaves out its upper bound, giving -2 to 2, while the float range above
        // includes it.
        const int n = MRandom::Range(-2, 3);
        EXPECT_TRUE(n >= -2 && n < 3);
    }
}

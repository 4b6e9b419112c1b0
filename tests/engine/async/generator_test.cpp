/*
 * Checks the coroutine generator, which computes values on demand: MoveNext runs the body up to
 * its next co_yield, and Current reads the value left there. Counters changed inside the bodies
 * show when the code runs and when its locals are released.
 */
#include "engine/async/Generator.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using engine::Generator;

namespace {

// The counter is held by reference across the steps, so it has to outlive the generator. It rises
// just before each yield and so tells how far the body has come.
Generator<int> Counted(int& computed, int count) {
    for (int i = 0; i < count; ++i) {
        ++computed;
        co_yield i * 10;
    }
}

TEST(GeneratorTest, ComputesNothingBeforeTheFirstStepThenOneValuePerStep) {
    int computed = 0;
    Generator<int> values = Counted(computed, 3);
    EXPECT_EQ(computed, 0);
    // This 0 is not the first yielded value, as the body has not started yet.
    EXPECT_EQ(values.Current(), 0);
    std::vector<int> seen;
    while (values.MoveNext()) {
        seen.push_back(values.Current());
        EXPECT_EQ(computed, static_cast<int>(seen.size()));
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 10, 20}));
    EXPECT_FALSE(values.MoveNext());
    EXPECT_EQ(computed, 3);
}

TEST(GeneratorTest, CannotBeRewoundAndDisposingChangesNothing) {
    int computed = 0;
    Generator<int> values = Counted(computed, 3);
    ASSERT_TRUE(values.MoveNext());
    EXPECT_THROW(values.Reset(), engine::NotSupportedException);
    values.Dispose();
    ASSERT_TRUE(values.MoveNext());
    // The pass goes on with its second value, so neither the refused Reset nor Dispose moved or
    // ended it.
    EXPECT_EQ(values.Current(), 10);
    // A new call is a new pass from the first value.
    Generator<int> again = Counted(computed, 3);
    ASSERT_TRUE(again.MoveNext());
    EXPECT_EQ(again.Current(), 0);
}

TEST(GeneratorTest, RangeForContinuesWhereTheStepsLeftOff) {
    int computed = 0;
    Generator<int> values = Counted(computed, 4);
    ASSERT_TRUE(values.MoveNext());
    std::vector<int> rest;
    for (int v : values)
        rest.push_back(v);
    EXPECT_EQ(rest, (std::vector<int>{10, 20, 30}));
    for (int v : values)
        ADD_FAILURE() << "stepped past the end: " << v;
}

Generator<std::string> FailsAfterOne() {
    co_yield "one";
    throw std::runtime_error("broken");
}

TEST(GeneratorTest, AnErrorInTheBodyReachesTheStepAndEndsTheSequence) {
    Generator<std::string> values = FailsAfterOne();
    ASSERT_TRUE(values.MoveNext());
    EXPECT_EQ(values.Current(), "one");
    EXPECT_THROW(values.MoveNext(), std::runtime_error);
    // The exception finished the sequence: a further step returns false and does not throw again.
    EXPECT_FALSE(values.MoveNext());
}

struct Guard {
    int* Released;
    ~Guard() { ++*Released; }
};

Generator<int> Guarded(int& released) {
    Guard guard{&released};
    // The loop has no end, so the guard can only go when the generator itself is destroyed.
    for (int i = 0;; ++i)
        co_yield i;
}

TEST(GeneratorTest, DroppingAnUnfinishedGeneratorReleasesItsLocals) {
    int released = 0;
    {
        Generator<int> values = Guarded(released);
        ASSERT_TRUE(values.MoveNext());
        Generator<int> moved = std::move(values);
        EXPECT_FALSE(values.MoveNext()); // NOLINT(bugprone-use-after-move): a moved-from one is empty
        ASSERT_TRUE(moved.MoveNext());
        EXPECT_EQ(released, 0);
    }
    // Both generators are gone here, but the moved-from one had nothing left to release, so the
    // count is 1.
    EXPECT_EQ(released, 1);
}

} // namespace

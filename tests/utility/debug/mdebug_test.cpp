/*
 * Draws circles, rectangles and polylines through MDebug and reads back the line list of the
 * render system. The expected segments are compared in order and with their direction, so the
 * tests fix the drawing sequence as well as the shape. No test steps a frame after drawing, so
 * lines with a duration of 0 are still in the list when it is read.
 */
#include "utility/MDebug.h"

#include "engine/core/Exceptions.h"
#include "engine/render/Debug.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using engine::Color;
using engine::Vector3;
using Tessal::MDebug;

namespace {

struct Segment {
    Vector3 From, To;
};

class MDebugTest : public engine::testing::EngineTest {
protected:
    const std::vector<engine::DebugLine>& Lines() {
        return GetEngine().GetSystem<engine::RenderSystem>().DebugLines();
    }
    void ExpectSegments(const std::vector<Segment>& want, float tolerance = 1e-5f) {
        const auto& lines = Lines();
        // Stops the helper before the loop can index past the end of a shorter list. It returns
        // from the helper only, so the calling test goes on.
        ASSERT_EQ(lines.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(lines[i].Start.x, want[i].From.x, tolerance) << "line " << i;
            EXPECT_NEAR(lines[i].Start.y, want[i].From.y, tolerance) << "line " << i;
            EXPECT_NEAR(lines[i].Start.z, want[i].From.z, tolerance) << "line " << i;
            EXPECT_NEAR(lines[i].End.x, want[i].To.x, tolerance) << "line " << i;
            EXPECT_NEAR(lines[i].End.y, want[i].To.y, tolerance) << "line " << i;
            EXPECT_NEAR(lines[i].End.z, want[i].To.z, tolerance) << "line " << i;
        }
    }
};

} // namespace

TEST_F(MDebugTest, CircleOfFourDivisionsDrawsFiveChordsFromTheTopTowardsMinusX) {
    // Four divisions mean steps of 90 degrees. From the top (10, 22) the chords go through (8,
    // 20), (10, 18) and (12, 20) back to the top, and a fifth repeats the first.
    MDebug::DebugDrawCircle({10, 20, 3}, 2, Color::Green(), 1.5f, 4);
    ExpectSegments({{{10, 22, 3}, {8, 20, 3}},
                    {{8, 20, 3}, {10, 18, 3}},
                    {{10, 18, 3}, {12, 20, 3}},
                    {{12, 20, 3}, {10, 22, 3}},
                    {{10, 22, 3}, {8, 20, 3}}});
    for (const auto& line : Lines()) {
        EXPECT_EQ(line.Color, Color::Green());
        // The expiry is based on unscaled time, so a changed time scale does not alter how long a
        // line stays.
        EXPECT_NEAR(line.Until, GetEngine().GetTime().UnscaledTime + 1.5, 1e-6);
    }
}

TEST_F(MDebugTest, CircleWithTheDefaultDivisionsDrawsThirtyOneTwelveDegreeChords) {
    MDebug::DebugDrawCircle({0, 0, 0}, 1, Color::White(), 0);
    ASSERT_EQ(Lines().size(), 31u);
    // A chord of a unit circle is twice the sine of half its angle. Thirty divisions give 12
    // degrees each, so 2 * sin(6 degrees), about 0.209.
    const float chord = 2 * std::sin(6.0f * 3.14159265f / 180.0f);
    for (const auto& line : Lines())
        EXPECT_NEAR((line.End - line.Start).Magnitude(), chord, 1e-5f);
    EXPECT_NEAR(Lines()[30].Start.x, Lines()[0].Start.x, 1e-5f) << "the last chord lies over the first";
    EXPECT_NEAR(Lines()[30].End.y, Lines()[0].End.y, 1e-5f);
}

TEST_F(MDebugTest, CircleWithoutDivisionsDrawsNothing) {
    MDebug::DebugDrawCircle({}, 1, Color::White(), 0, -3);
    // A circle otherwise gets one chord more than its divisions, but zero divisions give none
    // rather than one.
    MDebug::DebugDrawCircle({}, 1, Color::White(), 0, 0);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(MDebugTest, RectangleEdgesLieInTheZeroPlane) {
    // The z values 5 and 7 are dropped. The edges come as bottom, left, top and right rather than
    // in a walk round the outline, and the zero tolerance demands exact coordinates.
    MDebug::DebugDrawRectangle({0, 0, 5}, {2, 1, 7}, Color::Red(), 0);
    ExpectSegments(
        {{{0, 0, 0}, {2, 0, 0}}, {{0, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {2, 1, 0}}, {{2, 0, 0}, {2, 1, 0}}}, 0);
}

TEST_F(MDebugTest, PolylinesAreOpenScaledAndOffset) {
    const std::vector<Vector3> none, one{{1, 1, 1}}, three{{0, 0, 0}, {1, 0, 0}, {1, 2, 3}};
    MDebug::DebugDrawLines({}, Color::White(), 1, 0, none);
    // A single point has no partner to connect to, so it draws nothing, just like an empty list.
    MDebug::DebugDrawLines({}, Color::White(), 1, 0, one);
    EXPECT_TRUE(Lines().empty());
    // Points are scaled first and then offset: (1, 2, 3) * 2 + 1 gives (3, 5, 7). Three points
    // make two segments, with no closing one.
    MDebug::DebugDrawLines({1, 1, 1}, Color::White(), 2, 0, three);
    ExpectSegments({{{1, 1, 1}, {3, 1, 1}}, {{3, 1, 1}, {3, 5, 7}}}, 0);
}

TEST_F(MDebugTest, FloatPolylinesReadPairs) {
    const std::vector<float> pairs{1, 2, 3, 4};
    // Each pair is an x and a y, scaled and then offset: (1, 2) becomes (12, 4). The z comes from
    // the offset alone.
    MDebug::DebugDrawLines({10, 0, 0}, Color::White(), 2, 0, pairs);
    ExpectSegments({{{12, 4, 0}, {16, 8, 0}}}, 0);

    const std::vector<float> odd{1, 2, 3, 4, 5};
    EXPECT_THROW(MDebug::DebugDrawLines({}, Color::White(), 1, 0, odd), engine::ArgumentException);
    // The one line left is from the valid call above. The odd count is rejected before even the
    // complete pairs are drawn.
    EXPECT_EQ(Lines().size(), 1u) << "nothing drawn for an odd count";
}

/*
 * Checks the easing, interpolation, approach and angle functions of MMathf against fixed figures,
 * many of them held in tables of label, result and expected value. ExpectSame compares rows
 * through SameFloat, while ExpectNear allows a tolerance where rounding enters. The smoothing
 * functions return the new value and also write the velocity back through a reference, so tests
 * that compare two calls give each call its own velocity variable. Forms called without a time
 * step take the frame delta from the engine, so one test runs on an engine fixture and the last
 * one checks the error raised without it.
 */
#include "utility/MMathf.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"
#include "tests/utility/math/FloatBits.h"

#include <cmath>
#include <limits>

using engine::Rect;
using engine::Vector2;
using mathtest::SameFloat;
using Tessal::MMathf;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kPI = MMathf::PI;

// Integer literals can stand in the float columns of these braced rows only because they are
// constants that a float holds exactly; an int variable there would be a narrowing error.
struct Case {
    const char* what;
    float got, want;
};

// The check is non-fatal, so one wrong row does not hide the rows after it, and the label tells
// which call failed.
void ExpectSame(std::initializer_list<Case> cases) {
    for (const Case& c : cases)
        EXPECT_TRUE(SameFloat(c.got, c.want)) << c.what;
}

void ExpectNear(std::initializer_list<Case> cases, float tolerance) {
    for (const Case& c : cases)
        EXPECT_NEAR(c.got, c.want, tolerance) << c.what;
}

} // namespace

TEST(MMathfEasing, CurvesFixTheEndsAndExtrapolate) {
    // Inputs past 1 are not clamped: the cubic 3x^2 - 2x^3 gives 12 - 16 = -4 at 2. Gamma works on
    // the magnitude relative to its second argument and puts the sign back, so 2 of 4 with
    // exponent 0.5 gives 4 * sqrt(0.5) = 2.828427. A magnitude above that maximum comes back
    // unchanged, as 3 and -3 do with a maximum of 1.
    ExpectSame({
        {"Smooth01(0.5)", MMathf::Smooth01(0.5f), 0.5f},
        {"Smooth01(1)", MMathf::Smooth01(1), 1},
        {"Smooth01(2)", MMathf::Smooth01(2), -4},
        {"Smoother01(0.5)", MMathf::Smoother01(0.5f), 0.5f},
        {"Smoother01(1)", MMathf::Smoother01(1), 1},
        {"Smoother01(0)", MMathf::Smoother01(0), 0},
        {"SmoothCos01(0)", MMathf::SmoothCos01(0), 0},
        {"SmoothCos01(0.5)", MMathf::SmoothCos01(0.5f), 0.5f},
        {"SmoothCos01(1)", MMathf::SmoothCos01(1), 1},
        {"Gamma(0.5, 1, 2)", MMathf::Gamma(0.5f, 1, 2), 0.25f},
        {"Gamma(-0.5, 1, 2)", MMathf::Gamma(-0.5f, 1, 2), -0.25f},
        {"Gamma(3, 1, 2)", MMathf::Gamma(3, 1, 2), 3},
        {"Gamma(-3, 1, 2)", MMathf::Gamma(-3, 1, 2), -3},
        {"Gamma(2, 4, 0.5)", MMathf::Gamma(2, 4, 0.5f), 2.828427f},
    });
}

TEST(MMathfLerp, FloatFormsClampOnlyWhereTheyAreMeantTo) {
    // The plain forms extrapolate: 15 in the range 0 to 10 is t = 1.5, which Remap carries to 100
    // + 1.5 * 100 = 250, while RemapClamped stops at 200. Eerp interpolates by ratio instead of
    // difference, so halfway from 1 to 100 is 10.
    ExpectSame({
        {"Lerp(0, 10, 1.5)", MMathf::Lerp(0, 10, 1.5f), 15},
        {"LerpClamped(0, 10, 1.5)", MMathf::LerpClamped(0, 10, 1.5f), 10},
        {"LerpClamped(0, 10, -1)", MMathf::LerpClamped(0, 10, -1), 0},
        {"LerpSmooth(0, 10, 0.5)", MMathf::LerpSmooth(0, 10, 0.5f), 5},
        {"LerpSmooth(0, 10, 2)", MMathf::LerpSmooth(0, 10, 2), 10},
        {"InverseLerp(10, 20, 25)", MMathf::InverseLerp(10, 20, 25), 1.5f},
        {"InverseLerpClamped(10, 20, 25)", MMathf::InverseLerpClamped(10, 20, 25), 1},
        {"InverseLerpSmooth(10, 20, 15)", MMathf::InverseLerpSmooth(10, 20, 15), 0.5f},
        {"Remap(0, 10, 100, 200, 15)", MMathf::Remap(0, 10, 100, 200, 15), 250},
        {"RemapClamped(0, 10, 100, 200, 15)", MMathf::RemapClamped(0, 10, 100, 200, 15), 200},
        {"Eerp(1, 100, 0.5)", MMathf::Eerp(1, 100, 0.5f), 10},
        {"Eerp(2, 8, 0)", MMathf::Eerp(2, 8, 0), 2},
        {"Eerp(2, 8, 1)", MMathf::Eerp(2, 8, 1), 8},
    });
    // Inverse of the Eerp row above: ln(10) / ln(100) = 0.5, with a tolerance for the rounding of
    // such a computation.
    EXPECT_NEAR(MMathf::InverseEerp(1, 100, 10), 0.5f, 1e-7f);
    // An empty range divides without a guard.
    EXPECT_TRUE(std::isnan(MMathf::InverseLerp(3, 3, 3)));
    EXPECT_TRUE(SameFloat(MMathf::InverseLerp(3, 3, 4), kInf));
}

TEST(MMathfLerp, VectorAndRectangleFormsClampEachComponent) {
    // Each axis has its own t: 1.5 is clamped to 1 and -0.5 to 0, giving (10, 0).
    EXPECT_EQ(MMathf::Lerp(Vector2(0, 0), Vector2(10, 10), Vector2(1.5f, -0.5f)), Vector2(10, 0));
    // The vector InverseLerp does not clamp: (15 - 0) / 10 = 1.5 and (5 - 10) / 10 = -0.5.
    EXPECT_EQ(MMathf::InverseLerp(Vector2(0, 10), Vector2(10, 20), Vector2(15, 5)), Vector2(1.5f, -0.5f));
    // Remap clamps on the way: x has t = 1.5 and stops at 200, y has t = 0.5 and lands on 150.
    EXPECT_EQ(
        MMathf::Remap(Vector2(0, 0), Vector2(10, 10), Vector2(100, 100), Vector2(200, 200), Vector2(15, 5)),
        Vector2(200, 150));
    EXPECT_EQ(MMathf::Remap(Rect(0, 0, 10, 10), Rect(100, 100, 100, 100), Vector2(15, 5)), Vector2(200, 150));
    // The last two Rect arguments are sizes, not a far corner: (15 - 10) / 10 = 0.5 and (25 - 20)
    // / 20 = 0.25.
    EXPECT_EQ(MMathf::Remap(Rect(10, 20, 10, 20), Rect(0, 0, 1, 1), Vector2(15, 25)), Vector2(0.5f, 0.25f));
}

TEST(MMathfMoveTowards, StepsByAtMostMaxDelta) {
    // The step is a magnitude whose direction comes from the target, and a target closer than the
    // step is returned itself instead of being overshot.
    ExpectSame({
        {"MoveTowards(0, 10, 3)", MMathf::MoveTowards(0, 10, 3), 3},
        {"MoveTowards(0, 2, 3)", MMathf::MoveTowards(0, 2, 3), 2},
        {"MoveTowards(5, 5, 0)", MMathf::MoveTowards(5, 5, 0), 5},
        {"MoveTowards(0, -10, 3)", MMathf::MoveTowards(0, -10, 3), -3},
    });
}

TEST(MMathfSmoothDamp, SpringStepFigures) {
    struct Step {
        float current, target, velocity, smoothTime, maxSpeed, deltaTime;
        float output, velocityAfter;
    } steps[] = {
        {0, 10, 0, 1, kInf, 0.1f, 0.172634f, 3.275789f},
        {0, 10, 0, 1, 1, 0.1f, 0.0172634f, 0.3275789f},
    };
    for (const Step& s : steps) {
        float v = s.velocity;
        float out = MMathf::SmoothDamp(s.current, s.target, v, s.smoothTime, s.maxSpeed, s.deltaTime);
        // The allowance is mainly relative, so the small figures of the limited row are held about
        // as tightly as the large ones; the added 1e-7 covers values near zero.
        EXPECT_NEAR(out, s.output, 5e-7f * std::fabs(s.output) + 1e-7f) << s.maxSpeed;
        EXPECT_NEAR(v, s.velocityAfter, 5e-7f * std::fabs(s.velocityAfter) + 1e-7f) << s.maxSpeed;
    }
}

TEST(MMathfSmoothDamp, ReachingTheTargetStopsExactly) {
    float v = 5;
    // A velocity of 5 over 0.1 would carry 9.99 past 10, so the result is held at the target and
    // the velocity is reset.
    EXPECT_TRUE(SameFloat(MMathf::SmoothDamp(9.99f, 10, v, 1, kInf, 0.1f), 10));
    EXPECT_TRUE(SameFloat(v, 0));

    struct Rest {
        // Rows with a deltaTime of 0 matter most: a velocity computed as distance over time would
        // be 0 / 0 there and turn into NaN.
        float smoothTime, maxSpeed, deltaTime;
    } rests[] = {{1, kInf, 0.1f}, {0, 0, 0}, {0.5f, 0, 0.02f}, {3, 1, 0}, {0.0001f, 2, 1}};
    for (const Rest& r : rests) {
        float velocity = 0;
        EXPECT_TRUE(
            SameFloat(MMathf::SmoothDamp(10, 10, velocity, r.smoothTime, r.maxSpeed, r.deltaTime), 10));
        EXPECT_TRUE(SameFloat(velocity, 0)) << r.smoothTime << " " << r.maxSpeed << " " << r.deltaTime;
    }
}

TEST(MMathfSmoothDamp, SmoothTimeBelowTheFloorActsAsTheFloor) {
    for (float smoothTime : {0.0f, -1.0f, 0.00005f}) {
        float v1 = 1, v2 = 1;
        // The time step is a tenth of the 0.0001 floor, so the move ends short of the target and
        // the velocities compared are not just two resets to zero.
        float a = MMathf::SmoothDamp(0, 1, v1, smoothTime, kInf, 0.00001f);
        float b = MMathf::SmoothDamp(0, 1, v2, 0.0001f, kInf, 0.00001f);
        EXPECT_TRUE(SameFloat(a, b)) << smoothTime;
        EXPECT_TRUE(SameFloat(v1, v2)) << smoothTime;
    }
}

TEST(MMathfAngles, ShorterTurnLerpAndApproach) {
    // A half turn is a tie that DeltaAngle resolves to -PI, while LerpAngle goes up to PI / 2.
    // MoveTowardsAngle(0, 6, 1) is only 0.283 away by the short side, so it returns the target 6
    // as given, not its equivalent -0.283. For 4 the short way is 4 - TAU = -2.283, hence the step
    // to -1.
    ExpectSame({
        {"DeltaAngle(0, PI)", MMathf::DeltaAngle(0, kPI), -kPI},
        {"LerpAngle(0, PI, 0.5)", MMathf::LerpAngle(0, kPI, 0.5f), kPI * 0.5f},
        {"MoveTowardsAngle(0, 6, 1)", MMathf::MoveTowardsAngle(0, 6, 1), 6},
        {"MoveTowardsAngle(0, 3, 1)", MMathf::MoveTowardsAngle(0, 3, 1), 1},
        {"MoveTowardsAngle(0, 4, 1)", MMathf::MoveTowardsAngle(0, 4, 1), -1},
    });
    // From 3 to -3 the short way crosses PI and spans 0.283, and PI lies 0.1416 along it, which is
    // half. The last row adds a full turn to the value, which must not change the result.
    ExpectNear(
        {
            {"DeltaAngle(0, 1.5pi)", MMathf::DeltaAngle(0, 1.5f * kPI), -kPI / 2},
            {"DeltaAngle(0, 6)", MMathf::DeltaAngle(0, 6), -0.2831853f},
            {"LerpAngle(0, 1.5pi, 0.5)", MMathf::LerpAngle(0, 1.5f * kPI, 0.5f), -kPI / 4},
            {"InverseLerpAngle(0, pi/2, pi/4)", MMathf::InverseLerpAngle(0, kPI / 2, kPI / 4), 0.5f},
            {"InverseLerpAngle(3, -3, pi)", MMathf::InverseLerpAngle(3, -3, kPI), 0.5f},
            {"InverseLerpAngle(0, 1, 7.28)", MMathf::InverseLerpAngle(0, 1, 0.5f + MMathf::TAU), 0.5f},
        },
        2e-6f);
}

TEST(MMathfAngles, SmoothDampAngleTakesTheShorterWay) {
    float v1 = 0, v2 = 0;
    // From 0.1 to TAU - 0.1 the shorter way is down, towards -0.1.
    float a = MMathf::SmoothDampAngle(0.1f, MMathf::TAU - 0.1f, v1, 1, kInf, 0.1f);
    float b =
        MMathf::SmoothDamp(0.1f, 0.1f + MMathf::DeltaAngle(0.1f, MMathf::TAU - 0.1f), v2, 1, kInf, 0.1f);
    EXPECT_TRUE(SameFloat(a, b));
    EXPECT_TRUE(SameFloat(v1, v2));
    // The comparison above relies on DeltaAngle for its expected value, so this separately
    // confirms that the movement goes downwards.
    EXPECT_LT(a, 0.1f);
}

class MMathfFrameDelta : public engine::testing::EngineTest {};

TEST_F(MMathfFrameDelta, ShortFormsReadTheScaledFrameDelta) {
    StepFrames(2);
    // The scale is set before the last step so that the delta read below belongs to a scaled
    // frame.
    engine::Time::SetTimeScale(0.5f);
    StepFrames(1);
    float dt = engine::Time::DeltaTime();
    // With a delta of zero the comparisons below could agree without showing that the frame delta
    // was used.
    ASSERT_GT(dt, 0.0f);

    float v1 = 0, v2 = 0, v3 = 0, v4 = 0;
    EXPECT_TRUE(SameFloat(MMathf::SmoothDamp(0, 10, v1, 1, 2), MMathf::SmoothDamp(0, 10, v2, 1, 2, dt)));
    // Leaving out the speed limit as well means no limit, the same as passing infinity.
    EXPECT_TRUE(SameFloat(MMathf::SmoothDamp(0, 10, v3, 1), MMathf::SmoothDamp(0, 10, v4, 1, kInf, dt)));
    EXPECT_TRUE(SameFloat(v1, v2));
    EXPECT_TRUE(SameFloat(v3, v4));

    float a1 = 0, a2 = 0, a3 = 0, a4 = 0;
    EXPECT_TRUE(
        SameFloat(MMathf::SmoothDampAngle(0, 6, a1, 1, 2), MMathf::SmoothDampAngle(0, 6, a2, 1, 2, dt)));
    EXPECT_TRUE(
        SameFloat(MMathf::SmoothDampAngle(0, 6, a3, 1), MMathf::SmoothDampAngle(0, 6, a4, 1, kInf, dt)));
    EXPECT_TRUE(SameFloat(a1, a2));
    EXPECT_TRUE(SameFloat(a3, a4));
}

// A plain TEST without the engine fixture: asking for the frame delta raises an error instead of
// falling back to a default step.
TEST(MMathfFrameDeltaWithoutEngine, RaisesTheEngineError) {
    float v = 0;
    EXPECT_THROW(MMathf::SmoothDamp(0, 1, v, 1), engine::InvalidOperationException);
}

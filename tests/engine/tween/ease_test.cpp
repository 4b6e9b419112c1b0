/*
 * Holds the easing curves to a table of known values, one row per curve with four sample points.
 * The same table drives the checks that progress outside 0 to 1 is clamped and that the reflected
 * enum names match, so a new curve needs a row here or the name count fails.
 */
#include "engine/serialization/Reflection.h"
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using namespace engine;

namespace {

// The quadratic rows show how a family is built. In at 0.25 is 0.25 squared, 0.0625; Out is its
// mirror, 1 minus 0.75 squared, 0.4375; InOut squeezes In into the first half, 0.5 squared over 2,
// 0.125.
struct EaseCase {
    Ease ease;
    const char* name;
    std::array<float, 4> values; // at t = 0, 0.25, 0.5, 1
};

// Reference values from the closed forms of each curve, evaluated in double precision.
const EaseCase Cases[] = {
    {Ease::Linear, "Linear", {0, 0.25f, 0.5f, 1}},
    {Ease::InSine, "InSine", {0, 0.07612047f, 0.2928932f, 1}},
    {Ease::OutSine, "OutSine", {0, 0.3826834f, 0.7071068f, 1}},
    {Ease::InOutSine, "InOutSine", {0, 0.1464466f, 0.5f, 1}},
    {Ease::InQuad, "InQuad", {0, 0.0625f, 0.25f, 1}},
    {Ease::OutQuad, "OutQuad", {0, 0.4375f, 0.75f, 1}},
    {Ease::InOutQuad, "InOutQuad", {0, 0.125f, 0.5f, 1}},
    {Ease::InCubic, "InCubic", {0, 0.015625f, 0.125f, 1}},
    {Ease::OutCubic, "OutCubic", {0, 0.578125f, 0.875f, 1}},
    {Ease::InOutCubic, "InOutCubic", {0, 0.0625f, 0.5f, 1}},
    {Ease::InQuart, "InQuart", {0, 0.00390625f, 0.0625f, 1}},
    {Ease::OutQuart, "OutQuart", {0, 0.6835938f, 0.9375f, 1}},
    {Ease::InOutQuart, "InOutQuart", {0, 0.03125f, 0.5f, 1}},
    {Ease::InQuint, "InQuint", {0, 0.0009765625f, 0.03125f, 1}},
    {Ease::OutQuint, "OutQuint", {0, 0.7626953f, 0.96875f, 1}},
    {Ease::InOutQuint, "InOutQuint", {0, 0.015625f, 0.5f, 1}},
    {Ease::InExpo, "InExpo", {0, 0.005524272f, 0.03125f, 1}},
    {Ease::OutExpo, "OutExpo", {0, 0.8232233f, 0.96875f, 1}},
    {Ease::InOutExpo, "InOutExpo", {0, 0.015625f, 0.5f, 1}},
    {Ease::InCirc, "InCirc", {0, 0.03175416f, 0.1339746f, 1}},
    {Ease::OutCirc, "OutCirc", {0, 0.6614378f, 0.8660254f, 1}},
    {Ease::InOutCirc, "InOutCirc", {0, 0.0669873f, 0.5f, 1}},
    {Ease::InBack, "InBack", {0, -0.06413656f, -0.0876975f, 1}},
    {Ease::OutBack, "OutBack", {0, 0.8174097f, 1.087697f, 1}},
    {Ease::InOutBack, "InOutBack", {0, -0.09968184f, 0.5f, 1}},
    {Ease::InElastic, "InElastic", {0, -0.005524272f, -0.015625f, 1}},
    {Ease::OutElastic, "OutElastic", {0, 0.9116117f, 1.015625f, 1}},
    {Ease::InOutElastic, "InOutElastic", {0, 0.01196944f, 0.5f, 1}},
    {Ease::InBounce, "InBounce", {0, 0.02734375f, 0.234375f, 1}},
    {Ease::OutBounce, "OutBounce", {0, 0.4726562f, 0.765625f, 1}},
    {Ease::InOutBounce, "InOutBounce", {0, 0.1171875f, 0.5f, 1}},
};

TEST(Ease, EveryCurveMatchesItsTableAtKnownPoints) {
    // These must stay in the order of the values array, since one index reads both.
    const float ts[] = {0, 0.25f, 0.5f, 1};
    for (const EaseCase& c : Cases)
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(Evaluate(c.ease, ts[i]), c.values[i], 2e-6f) << c.name << " at t = " << ts[i];
}

// The results are compared exactly, so Unset must give the same floats as OutQuad and not merely
// close ones.
TEST(Ease, UnsetIsOutQuadAndTheDefault) {
    EXPECT_EQ(DefaultEase, Ease::OutQuad);
    for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.9f, 1.0f})
        EXPECT_EQ(Evaluate(Ease::Unset, t), Evaluate(Ease::OutQuad, t));
}

// It is the input that is clamped, not the result: InBack still dips below 0 at 0.25. Unclamped,
// InQuad would give 0.25 at -0.5 and 2.25 at 1.5.
TEST(Ease, ProgressOutsideZeroToOneIsClamped) {
    for (const EaseCase& c : Cases) {
        EXPECT_EQ(Evaluate(c.ease, -0.5f), Evaluate(c.ease, 0)) << c.name;
        EXPECT_EQ(Evaluate(c.ease, 1.5f), Evaluate(c.ease, 1)) << c.name;
    }
}

TEST(Ease, EveryEaseHasOneName) {
    const auto names = EnumNames(Ease{});
    EXPECT_EQ(names.size(), std::size(Cases) + 1); // the table above and Unset
    for (const EaseCase& c : Cases) {
        auto it = std::find_if(names.begin(), names.end(), [&](const EnumName& n) {
            return n.Value == static_cast<std::int64_t>(c.ease);
        });
        // A failed lookup leaves the test here, before the end iterator is dereferenced.
        ASSERT_NE(it, names.end()) << c.name;
        EXPECT_EQ(it->Name, c.name);
    }
}

} // namespace

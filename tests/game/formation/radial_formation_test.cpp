/*
 * Sets the fields of radial formations, takes their points and compares them one by one with
 * positions worked out here. Ring and Join build the expected points before noise, Displaced adds
 * the noise and spread, and ExpectNear compares the results by index, so order matters as much as
 * position. The two tests before the end step the generator by hand, to pin when it reads its
 * settings and how a pass ends once its component is destroyed. The fixture loads a scene before
 * each test.
 */
#include "game/crowd/RadialCrowdFormation.h"

#include "engine/core/GameObject.h"
#include "tests/game/formation/FormationHelpers.h"
#include "tests/game/startup/FieldSetter.h"
#include "tests/support/EngineFixture.h"

#include <cmath>
#include <numbers>
#include <vector>

using engine::GameObject;
using engine::Vector3;

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// Noise 0 does not mean an undisturbed point: DefaultsAreTenPointsOnTheUnitCircleFromPlusX expects
// (1, 0, 0) to come out at (1.5, 0, 0.5). The cases use designated initialisers, which must follow
// the order of these fields.
struct RadialFields {
    int Amount = 10;
    float Radius = 1;
    float Growth = 0;
    float Rotations = 1;
    int Rings = 1;
    float RingOffset = 1;
    float NthOffset = 0;
    float Noise = 0;
    float Spread = 1;
};

/// One ring of `count` points before noise: point j at angle j * turns / count of a full circle plus
/// `shift`, at `radius` + `growth` * j.
std::vector<Vector3> Ring(int count, float radius, float turns = 1, float shift = 0, float growth = 0) {
    std::vector<Vector3> ring;
    for (int j = 0; j < count; ++j) {
        // The end angle itself is not reached: half a turn over 10 points steps by 18 degrees and
        // stops at 162, not 180.
        const double angle = 2.0 * std::numbers::pi * turns * j / count + shift;
        const double r = radius + growth * j;
        ring.push_back({static_cast<float>(std::cos(angle) * r), 0, static_cast<float>(std::sin(angle) * r)});
    }
    return ring;
}

std::vector<Vector3> Join(std::initializer_list<std::vector<Vector3>> rings) {
    std::vector<Vector3> all;
    for (const auto& ring : rings)
        all.insert(all.end(), ring.begin(), ring.end());
    return all;
}

class RadialFormationTest : public engine::testing::EngineTest {
protected:
    RadialFormationTest() {
        World.LoadScene("Formations", [] {});
    }
    RadialCrowdFormation& MakeRadial(const RadialFields& f) {
        auto& radial = GameObject::Create("Radial").AddComponent<RadialCrowdFormation>();
        SetField(radial, "_amount", f.Amount);
        SetField(radial, "_radius", f.Radius);
        SetField(radial, "_radiusGrowthMultiplier", f.Growth);
        SetField(radial, "_rotations", f.Rotations);
        SetField(radial, "_rings", f.Rings);
        SetField(radial, "_ringOffset", f.RingOffset);
        SetField(radial, "_nthOffset", f.NthOffset);
        SetField(radial, "_noise", f.Noise);
        SetField(radial, "Spread", f.Spread);
        return radial;
    }
};

struct RadialCase {
    const char* Name;
    RadialFields Fields;
    std::vector<Vector3> Cells; // every point before noise and spread
};

// 10 points over 3 rings give 4 in each, so 12 in all. The rings lie at radius 1, 2 and 3, and the
// 0.3 shift turns only the middle one.
TEST_F(RadialFormationTest, RingsSpiralsAndTurns) {
    const std::vector<RadialCase> cases = {
        {"defaults", {}, Ring(10, 1)},
        {"10 over 3 rings",
         {.Rings = 3, .NthOffset = 0.3f},
         Join({Ring(4, 1), Ring(4, 2, 1, 0.3f), Ring(4, 3)})},
        {"ring offset 0.5", {.Amount = 4, .Rings = 2, .RingOffset = 0.5f}, Join({Ring(2, 1), Ring(2, 1.5f)})},
        {"half turn", {.Rotations = 0.5f}, Ring(10, 1, 0.5f)},
        {"spiral", {.Amount = 6, .Radius = 2, .Growth = 0.1f}, Ring(6, 2, 1, 0, 0.1f)},
        {"noise and spread", {.Amount = 5, .Radius = 3, .Noise = 0.8f, .Spread = 2}, Ring(5, 3)},
        {"rings 0", {.Rings = 0}, {}},
        {"negative rings", {.Rings = -2}, {}},
        {"amount 0", {.Amount = 0, .Rings = 3}, {}},
        {"negative amount", {.Amount = -4}, {}},
    };
    for (const RadialCase& c : cases) {
        RadialCrowdFormation& radial = MakeRadial(c.Fields);
        const std::vector<Vector3> points = AllPoints(radial);
        // Stops the test on a wrong count, since the loop indexes Cells by the position in points.
        ASSERT_EQ(points.size(), c.Cells.size()) << c.Name;
        for (size_t i = 0; i < points.size(); ++i)
            ExpectNear(points[i], Displaced(c.Cells[i], c.Fields.Noise, c.Fields.Spread), c.Name,
                       static_cast<int>(i));
    }
}

TEST_F(RadialFormationTest, DefaultsAreTenPointsOnTheUnitCircleFromPlusX) {
    const std::vector<Vector3> points =
        AllPoints(GameObject::Create("R").AddComponent<RadialCrowdFormation>());
    ASSERT_EQ(points.size(), 10u);
    ExpectNear(points[0], {1.5f, 0, 0.5f}, "first", 0); // (1, 0, 0) and the noise at the origin, 0.5
    // Ten points on one turn lie 36 degrees apart, so the second is expected near (1.309, 0,
    // 1.088).
    const float step = 36 * Pi / 180;
    ExpectNear(points[1], {std::cos(step) + 0.5f, 0, std::sin(step) + 0.5f}, "second", 1);
}

TEST_F(RadialFormationTest, ThePerRingCountIsFixedAtTheFirstStepTheRingsAreReadAtEach) {
    auto& radial = GameObject::Create("R").AddComponent<RadialCrowdFormation>();
    engine::Generator<Vector3> points = radial.EvaluatePoints();
    radial.SetAmount(4); // before the first step: read
    ASSERT_TRUE(points.MoveNext());
    radial.SetAmount(100); // after it: the count stays 4
    radial.SetRings(2);
    radial.SetRingsOffset(2);
    std::vector<Vector3> rest;
    while (points.MoveNext())
        rest.push_back(points.Current());
    // Two rings of 4 make 8 points and the first MoveNext took one, so 7 are left and rest[3] is
    // the first point of the second ring.
    ASSERT_EQ(rest.size(), 7u);
    // The second ring lies 2 further out (the offset read after the first ring); it is odd, but the shift is
    // 0.
    ExpectNear(rest[3], Displaced({3, 0, 0}, 0, 1), "second ring", 4);
}

TEST_F(RadialFormationTest, SteppingAPassWhoseFormationWasDestroyedEndsIt) {
    auto& radial = GameObject::Create("R").AddComponent<RadialCrowdFormation>();
    engine::Generator<Vector3> points = radial.EvaluatePoints();
    ASSERT_TRUE(points.MoveNext());
    engine::Object::Destroy(radial); // the component alone
    StepFrames(1);
    // Nine of the ten default points were still to come, so the end is due to the destroyed
    // component and not to a finished pass.
    EXPECT_FALSE(points.MoveNext());
}

} // namespace

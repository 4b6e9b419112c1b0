/*
 * Checks the points a box formation yields: their order, count and position, and how a pass reacts
 * when the fields change or the object goes away halfway. A test sets the fields first, then runs
 * a pass and compares each point with a cell worked out by hand. The cell is the grid index minus
 * half the grid size, and the point is that cell plus noise, times the spread. Noise at the origin
 * is 0.5 rather than 0, so even a formation with its noise set to 0 has its points shifted by half
 * a unit before the spread applies.
 */
#include "game/crowd/BoxCrowdFormation.h"

#include "engine/core/GameObject.h"
#include "engine/math/Noise.h"
#include "tests/game/formation/FormationHelpers.h"
#include "tests/game/startup/FieldSetter.h"
#include "tests/support/EngineFixture.h"

#include <map>
#include <vector>

using engine::GameObject;
using engine::Vector3;

namespace {

class BoxFormationTest : public engine::testing::EngineTest {
protected:
    BoxFormationTest() {
        World.LoadScene("Formations", [] {});
    }
    // Builds a new object on each call, so boxes made earlier in a test keep their own fields. The
    // defaults give a filled grid with no row shift, noise frequency 0 and spread 1.
    BoxCrowdFormation& MakeBox(int width, int depth, bool hollow = false, float nthOffset = 0,
                               float noise = 0, float spread = 1) {
        auto& box = GameObject::Create("Box").AddComponent<BoxCrowdFormation>();
        SetField(box, "_unitWidth", width);
        SetField(box, "_unitDepth", depth);
        SetField(box, "_hollow", hollow);
        SetField(box, "_nthOffset", nthOffset);
        SetField(box, "_noise", noise);
        SetField(box, "Spread", spread);
        return box;
    }
};

// Other expectations build on this exact 0.5, such as the half unit taken off each point in the
// hollow border test. The heights 7 and 9 passed below must not matter: x and z are sampled, and
// the result has y 0.
TEST_F(BoxFormationTest, TheNoiseIsTheEnginesAndReadsHalfAtTheOrigin) {
    EXPECT_EQ(engine::Noise::Perlin(0, 0), 0.5f);
    BoxCrowdFormation& box = MakeBox(5, 5, false, 0, 0.3f);
    EXPECT_EQ(box.GetNoise({0, 7, 0}), Vector3(0.5f, 0, 0.5f));
    const float n = engine::Noise::Perlin(1.2f * 0.3f, -3.4f * 0.3f);
    EXPECT_EQ(box.GetNoise({1.2f, 9, -3.4f}), Vector3(n, 0, n));
}

// One grid and what it must yield. Cells lists just the indices worth checking, while Count covers
// the whole pass.
struct BoxCase {
    const char* Name;
    int Width, Depth;
    bool Hollow;
    float NthOffset, Noise, Spread;
    size_t Count;
    std::map<int, Vector3> Cells; // index -> the cell before noise and spread
};

// Points run along z first, then x, so a filled grid has index = x * depth + z. With odd rows
// shifted by 0.5, index 21 of a 5x5 grid is x = 4, z = 1, which gives the cell (4 - 2.5 + 0.5, 1 -
// 2.5) = (2, -1.5). Hollow grids skip the inner cells without leaving gaps in the numbering: in
// the 5x5 one, column x = 1 holds just indices 5 and 6.
TEST_F(BoxFormationTest, GridsInColumnOrder) {
    const std::vector<BoxCase> cases = {
        {"5x5",
         5,
         5,
         false,
         0,
         0,
         1,
         25,
         {{0, {-2.5f, 0, -2.5f}}, {1, {-2.5f, 0, -1.5f}}, {5, {-1.5f, 0, -2.5f}}, {24, {1.5f, 0, 1.5f}}}},
        {"5x5 hollow",
         5,
         5,
         true,
         0,
         0,
         1,
         16,
         {{4, {-2.5f, 0, 1.5f}},
          {5, {-1.5f, 0, -2.5f}},
          {6, {-1.5f, 0, 1.5f}},
          {9, {0.5f, 0, -2.5f}},
          {10, {0.5f, 0, 1.5f}},
          {11, {1.5f, 0, -2.5f}},
          {15, {1.5f, 0, 1.5f}}}},
        {"3x3 hollow", 3, 3, true, 0, 0, 1, 8, {{3, {-0.5f, 0, -1.5f}}, {4, {-0.5f, 0, 0.5f}}}},
        {"2x2 hollow", 2, 2, true, 0, 0, 1, 4, {{3, {0, 0, 0}}}},
        {"1x4 hollow", 1, 4, true, 0, 0, 1, 4, {{1, {-0.5f, 0, -1}}, {2, {-0.5f, 0, 0}}}},
        {"4x1 hollow", 4, 1, true, 0, 0, 1, 4, {{1, {-1, 0, -0.5f}}, {2, {0, 0, -0.5f}}}},
        {"odd rows shifted",
         5,
         5,
         false,
         0.5f,
         0,
         1,
         25,
         {{0, {-2.5f, 0, -2.5f}},
          {1, {-2, 0, -1.5f}},
          {2, {-2.5f, 0, -0.5f}},
          {3, {-2, 0, 0.5f}},
          {4, {-2.5f, 0, 1.5f}},
          {21, {2, 0, -1.5f}}}},
        {"spread 2", 5, 5, false, 0, 0, 2, 25, {{0, {-2.5f, 0, -2.5f}}, {24, {1.5f, 0, 1.5f}}}},
        {"noise and spread",
         5,
         5,
         false,
         0.5f,
         0.37f,
         2,
         25,
         {{1, {-2, 0, -1.5f}}, {12, {-0.5f, 0, -0.5f}}, {13, {0, 0, 0.5f}}}},
        {"width 0", 0, 5, false, 0, 0, 1, 0, {}},
        {"depth 0", 5, 0, false, 0, 0, 1, 0, {}},
        {"negative width", -3, 5, true, 0, 0, 1, 0, {}},
        {"negative depth", 5, -1, false, 0, 0, 1, 0, {}},
    };
    for (const BoxCase& c : cases) {
        BoxCrowdFormation& box = MakeBox(c.Width, c.Depth, c.Hollow, c.NthOffset, c.Noise, c.Spread);
        const std::vector<Vector3> points = AllPoints(box);
        // A wrong count must stop the test here, since the loop below indexes into the points.
        ASSERT_EQ(points.size(), c.Count) << c.Name;
        for (const auto& [index, cell] : c.Cells)
            ExpectNear(points[static_cast<size_t>(index)], Displaced(cell, c.Noise, c.Spread), c.Name, index);
    }
}

TEST_F(BoxFormationTest, HollowGridsKeepExactlyTheBorder) {
    const std::vector<Vector3> points = AllPoints(MakeBox(5, 5, true));
    for (size_t i = 0; i < points.size(); ++i) {
        // Takes the constant noise off again to get the cell back. Halves are exact in a float, so
        // the comparisons with == hold.
        const Vector3 cell = points[i] - Vector3(0.5f, 0, 0.5f);
        const bool border = cell.x == -2.5f || cell.x == 1.5f || cell.z == -2.5f || cell.z == 1.5f;
        EXPECT_TRUE(border) << "point " << i << " at " << cell.x << ", " << cell.z;
    }
}

// The noise setting is a frequency, not a strength: at 0 each cell samples the noise at the
// origin, so the whole grid moves by the same amount instead of staying put.
TEST_F(BoxFormationTest, NoiseZeroMovesEveryPointByTheNoiseAtTheOrigin) {
    const float n0 = engine::Noise::Perlin(0, 0);
    const std::vector<Vector3> points = AllPoints(MakeBox(5, 5, false, 0.25f, 0, 1));
    ASSERT_EQ(points.size(), 25u);
    for (int x = 0; x < 5; ++x)
        for (int z = 0; z < 5; ++z) {
            const Vector3 cell(static_cast<float>(x) + (z % 2 != 0 ? 0.25f : 0) - 2.5f, 0,
                               static_cast<float>(z) - 2.5f);
            EXPECT_EQ(points[static_cast<size_t>(x * 5 + z)] - cell, Vector3(n0, 0, n0)) << x << ", " << z;
        }
}

TEST_F(BoxFormationTest, ComputesEachPointWhenSteppedFromTheFieldsOfThatMoment) {
    BoxCrowdFormation& box = MakeBox(5, 5);
    engine::Generator<Vector3> points = box.EvaluatePoints();
    // Nothing is read before the first step: the grid's centre comes from the fields at that step.
    SetField(box, "_unitWidth", 2);
    SetField(box, "_unitDepth", 2);
    ASSERT_TRUE(points.MoveNext());
    // The centre is now fixed at (1, 1), half of the 2x2 grid, so the first cell is (0 - 1, 0 -
    // 1).
    ExpectNear(points.Current(), Displaced({-1, 0, -1}, 0, 1), "first", 0);
    // The bounds are read again at every step; the centre stays.
    SetField(box, "_unitWidth", 3);
    SetField(box, "Spread", 2.0f);
    std::vector<Vector3> rest;
    while (points.MoveNext())
        rest.push_back(points.Current());
    // Width 3 and depth 2 make six points, one of which is already taken. The last is x = 2, z =
    // 1, and with the centre still at 1 its cell is (1, 0); a centre recomputed for width 3 would
    // give x = 0.5.
    ASSERT_EQ(rest.size(), 5u);
    ExpectNear(rest.back(), Displaced({1, 0, 0}, 0, 2), "last", 5);
    // A new pass starts over.
    EXPECT_EQ(AllPoints(box).size(), 6u);
}

// Covers three moments: a pass already begun, one never stepped, and one begun but resumed after
// the memory is gone. Destroy ends the first two at once, although the object is freed only with
// the next frame.
TEST_F(BoxFormationTest, SteppingAPassWhoseFormationWasDestroyedEndsIt) {
    BoxCrowdFormation& box = MakeBox(5, 5);
    engine::Generator<Vector3> stepped = box.EvaluatePoints();
    engine::Generator<Vector3> unstepped = box.EvaluatePoints();
    engine::Generator<Vector3> afterFree = box.EvaluatePoints();
    ASSERT_TRUE(stepped.MoveNext());
    ASSERT_TRUE(afterFree.MoveNext());
    engine::Object::Destroy(box.GetGameObject());
    EXPECT_FALSE(stepped.MoveNext());
    EXPECT_FALSE(unstepped.MoveNext());
    StepFrames(1); // the object and its formation are freed now
    EXPECT_FALSE(afterFree.MoveNext());
}

TEST_F(BoxFormationTest, DefaultsAreAFiveByFiveGridWithoutNoise) {
    const std::vector<Vector3> points =
        AllPoints(GameObject::Create("Box").AddComponent<BoxCrowdFormation>());
    ASSERT_EQ(points.size(), 25u);
    ExpectNear(points[0], {-2, 0, -2}, "first", 0); // (-2.5, 0, -2.5) and the noise at the origin, 0.5
    ExpectNear(points[24], {2, 0, 2}, "last", 24);
}

} // namespace

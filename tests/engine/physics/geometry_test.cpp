/*
 * Checks the shape overlap test and the sphere cast against tables of spheres, capsules and boxes
 * whose answers can be worked out by hand. Many cases come in pairs just inside and just outside
 * contact, so a wrong radius, axis or corner rule flips one of them. Overlap cases run in both
 * argument orders. Cast cases check the distance the sphere's centre travels before first contact,
 * and further tests cover precision at long range and the distance limit.
 */
#include "engine/math/Quaternion.h"
#include "engine/physics/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace engine::geometry;

namespace {

// Turns the three world axes by r to get the box's own axes. The sizes are half extents, so {1, 1,
// 1} is a box 2 units wide.
Shape Box(Vector3 centre, Vector3 half, Quaternion r = Quaternion::Identity()) {
    const Vector3 axes[3] = {r * Vector3::Right(), r * Vector3::Up(), r * Vector3::Forward()};
    return Shape::Box(centre, axes, half);
}

struct OverlapCase {
    const char* Name;
    Shape A, B;
    bool Expected;
};

TEST(GeometryTest, OverlapsEveryPairOfShapes) {
    // Turned 45 degrees, a unit half-extent box reaches 1.414 along x instead of 1. That is why a
    // sphere of radius 0.2 at x = 1.5, reaching in to 1.3, touches it.
    const Quaternion turn45 = Quaternion::Euler(0, 45, 0);
    // Touching counts as overlap: two unit spheres 2 apart are expected to hit. Near the box
    // corner the sphere is 0.5 off on each axis, or 0.866 away, beyond its radius of 0.8. The
    // capsule beside the box edge is 0.283 away, within 0.3, and the one off the edge is 0.424
    // away. For the turned pair, the first box's ridge is at x 1, y 1.414: from centre (2, 1.7)
    // its offsets add to 1.286, inside the diamond's 1.414, and from (2, 1.9) to 1.486, outside.
    const OverlapCase cases[] = {
        {"spheres apart", Shape::Sphere({0, 0, 0}, 1), Shape::Sphere({2.1f, 0, 0}, 1), false},
        {"spheres touching", Shape::Sphere({0, 0, 0}, 1), Shape::Sphere({2, 0, 0}, 1), true},
        {"sphere beside capsule middle", Shape::Sphere({1.4f, 0, 0}, 0.5f),
         Shape::Capsule({0, -2, 0}, {0, 2, 0}, 1), true},
        {"sphere past capsule cap", Shape::Sphere({0, 3.6f, 0}, 0.5f),
         Shape::Capsule({0, -2, 0}, {0, 2, 0}, 1), false},
        {"sphere near box corner, outside", Shape::Sphere({1.5f, 1.5f, 1.5f}, 0.8f),
         Box({0, 0, 0}, {1, 1, 1}), false},
        {"sphere near box face", Shape::Sphere({1.7f, 0, 0}, 0.8f), Box({0, 0, 0}, {1, 1, 1}), true},
        {"sphere beside turned box corner", Shape::Sphere({1.5f, 0, 0}, 0.2f),
         Box({0, 0, 0}, {1, 1, 1}, turn45), true},
        {"sphere inside box", Shape::Sphere({0.2f, 0, 0}, 0.1f), Box({0, 0, 0}, {1, 1, 1}), true},
        {"crossed capsules", Shape::Capsule({-2, 0, 0}, {2, 0, 0}, 0.2f),
         Shape::Capsule({0, 0.3f, -2}, {0, 0.3f, 2}, 0.2f), true},
        {"parallel capsules apart", Shape::Capsule({-2, 0, 0}, {2, 0, 0}, 0.2f),
         Shape::Capsule({-2, 0, 0.5f}, {2, 0, 0.5f}, 0.2f), false},
        {"capsule through box", Shape::Capsule({-5, 0, 0}, {5, 0, 0}, 0.1f), Box({0, 0, 0}, {1, 1, 1}), true},
        {"capsule beside box edge", Shape::Capsule({1.2f, -5, 1.2f}, {1.2f, 5, 1.2f}, 0.3f),
         Box({0, 0, 0}, {1, 1, 1}), true},
        {"capsule off box edge", Shape::Capsule({1.3f, -5, 1.3f}, {1.3f, 5, 1.3f}, 0.3f),
         Box({0, 0, 0}, {1, 1, 1}), false},
        {"boxes apart on x", Box({0, 0, 0}, {1, 1, 1}), Box({2.1f, 0, 0}, {1, 1, 1}), false},
        {"boxes overlapping", Box({0, 0, 0}, {1, 1, 1}), Box({1.9f, 0.5f, 0}, {1, 1, 1}), true},
        // A box turned 45 degrees reaches sqrt(2) along x: its corner enters the other box.
        {"turned box corner into box", Box({0, 0, 0}, {1, 1, 1}), Box({2.3f, 0, 0}, {1, 1, 1}, turn45), true},
        {"turned box corner short of box", Box({0, 0, 0}, {1, 1, 1}), Box({2.5f, 0, 0}, {1, 1, 1}, turn45),
         false},
        // Two boxes turned about different axes: diamonds in the xy plane.
        {"turned boxes touching", Box({0, 0, 0}, {1, 1, 1}, Quaternion::Euler(45, 0, 0)),
         Box({2.0f, 1.7f, 0}, {1, 1, 1}, Quaternion::Euler(0, 0, 45)), true},
        {"turned boxes apart", Box({0, 0, 0}, {1, 1, 1}, Quaternion::Euler(45, 0, 0)),
         Box({2.0f, 1.9f, 0}, {1, 1, 1}, Quaternion::Euler(0, 0, 45)), false},
    };
    for (const auto& c : cases) {
        // Both orders are checked, as the answer must not depend on which shape comes first.
        EXPECT_EQ(Overlaps(c.A, c.B), c.Expected) << c.Name;
        EXPECT_EQ(Overlaps(c.B, c.A), c.Expected) << c.Name << " (swapped)";
    }
}

struct CastCase {
    const char* Name;
    Shape Target;
    Vector3 Origin, Direction;
    float Radius;
    // Zero is a real result, given when the sphere already touches the target at its start, so
    // only a negative value can stand for a miss.
    float Expected; // < 0: miss
};

TEST(GeometryTest, SphereCastDistanceToFirstContact) {
    const float inf = std::numeric_limits<float>::infinity();
    // The distance is how far the sphere's centre moves. In the grazing case the line passes 1.4
    // from a centre with summed radii of 1.5, so contact comes sqrt(2.25 - 1.96) = 0.539 before z
    // 10, at 9.461. At the box edge the sphere is 0.3 to the side, so it touches 0.4 before the
    // face at z 9, giving 8.6. Past the corner it is 0.4 off on two axes, 0.566 in all, and misses
    // with radius 0.5.
    const CastCase cases[] = {
        {"ray at sphere", Shape::Sphere({0, 0, 10}, 1), {0, 0, 0}, {0, 0, 1}, 0, 9},
        {"sphere at sphere", Shape::Sphere({0, 0, 10}, 1), {0, 0, 0}, {0, 0, 1}, 0.5f, 8.5f},
        {"sphere grazing sphere",
         Shape::Sphere({1.4f, 0, 10}, 1),
         {0, 0, 0},
         {0, 0, 1},
         0.5f,
         10 - std::sqrt(1.5f * 1.5f - 1.4f * 1.4f)},
        {"sphere passing sphere", Shape::Sphere({1.6f, 0, 10}, 1), {0, 0, 0}, {0, 0, 1}, 0.5f, -1},
        {"sphere behind origin", Shape::Sphere({0, 0, -10}, 1), {0, 0, 0}, {0, 0, 1}, 0.5f, -1},
        {"starts inside", Shape::Sphere({0, 0, 0.5f}, 1), {0, 0, 0}, {0, 0, 1}, 0.5f, 0},
        {"box face", Box({0, 0, 10}, {1, 1, 1}), {0, 0, 0}, {0, 0, 1}, 0.5f, 8.5f},
        // Passing the box's edge at x = 1: the sphere touches the rounded edge.
        {"box edge", Box({0, 0, 10}, {1, 1, 1}), {1.3f, 0, 0}, {0, 0, 1}, 0.5f, 9 - std::sqrt(0.25f - 0.09f)},
        {"box corner",
         Box({0, 0, 10}, {1, 1, 1}),
         {1.2f, 1.2f, 0},
         {0, 0, 1},
         0.5f,
         9 - std::sqrt(0.25f - 0.04f - 0.04f)},
        {"past box corner", Box({0, 0, 10}, {1, 1, 1}), {1.4f, 1.4f, 0}, {0, 0, 1}, 0.5f, -1},
        {"turned box from above",
         Box({0, 0, 0}, {1, 1, 1}, Quaternion::Euler(0, 45, 0)),
         {0, 10, 0},
         {0, -1, 0},
         0.25f,
         8.75f},
        {"capsule side", Shape::Capsule({0, -1, 10}, {0, 1, 10}, 0.5f), {0, 0, 0}, {0, 0, 1}, 0.5f, 9},
        {"capsule cap", Shape::Capsule({0, 0, 10}, {0, 0, 12}, 0.5f), {0, 0, 0}, {0, 0, 1}, 0.25f, 9.25f},
        {"capsule from above", Shape::Capsule({0, -1, 0}, {0, 1, 0}, 0.5f), {0, 10, 0}, {0, -1, 0}, 0, 8.5f},
        {"ray at flat box", Box({0, 0, 0}, {5, 0, 5}), {1, 3, 1}, {0, -1, 0}, 0, 3},
    };
    for (const auto& c : cases) {
        auto t = SphereCast(c.Target, c.Origin, c.Direction, c.Radius, inf);
        if (c.Expected < 0) {
            EXPECT_FALSE(t.has_value()) << c.Name;
        } else {
            // Stops here on a miss, since the next line reads the value.
            ASSERT_TRUE(t.has_value()) << c.Name;
            EXPECT_NEAR(*t, c.Expected, 1e-4f) << c.Name;
        }
    }
}

// The margin is 0.01 either way at a range of 100. Squared distances near 10000 have float steps
// of about 0.001, while 1.49 and 1.5 squared differ by only 0.03, so rounding in the squares could
// decide the answer.
TEST(GeometryTest, SphereCastFromFarOffTellsAGrazeFromAMissByAHair) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Far {
        const char* Name;
        Shape Target;
        bool Hits;
    };
    // Cast along +z from the origin with radius 0.5, 100 units on: contact within 1.5 of the line.
    const Far cases[] = {
        {"sphere grazed", Shape::Sphere({1.49f, 0, 100}, 1), true},
        {"sphere missed", Shape::Sphere({1.51f, 0, 100}, 1), false},
        {"capsule grazed", Shape::Capsule({0, 1.49f, 100}, {0, 1.49f, 110}, 1), true},
        {"capsule missed", Shape::Capsule({0, 1.51f, 100}, {0, 1.51f, 110}, 1), false},
        {"long capsule across", Shape::Capsule({-50, 0, 100}, {50, 0, 100}, 0.1f), true},
        {"box grazed", Box({1.49f, 0, 100}, {1, 1, 1}), true}, // half extents 1
        {"box missed", Box({1.51f, 0, 100}, {1, 1, 1}), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SphereCast(c.Target, {0, 0, 0}, {0, 0, 1}, 0.5f, inf).has_value(), c.Hits) << c.Name;
}

TEST(GeometryTest, SphereCastStopsAtMaxDistance) {
    Shape s = Shape::Sphere({0, 0, 10}, 1);
    // The surface is 9 units away. The limit is inclusive: 8.9 falls short, while exactly 9.0
    // still hits.
    EXPECT_FALSE(SphereCast(s, {0, 0, 0}, {0, 0, 1}, 0, 8.9f).has_value());
    EXPECT_TRUE(SphereCast(s, {0, 0, 0}, {0, 0, 1}, 0, 9.0f).has_value());
}

} // namespace

/*
 * Checks the geometric half of MMathf: directions, angles, polynomial roots and the mappings
 * between square and disc. Exact comparison is used where the arithmetic should reproduce a known
 * float, and ExpectNear or EXPECT_NEAR where trigonometry or roots leave a small error. Many rows
 * sit at the 1e-5 limit below which a length or coefficient counts as zero, because the functions
 * differ in how they treat the limit itself. The random test reseeds the engine's global generator
 * to replay its draws.
 */
#include "utility/MMathf.h"

#include "engine/math/Random.h"
#include "tests/utility/math/FloatBits.h"

#include <cmath>
#include <vector>

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using mathtest::SameFloat;
using Tessal::MMathf;

namespace {

// Angle wants are built from these float constants, so that they round just as the results do.
constexpr float kPI = MMathf::PI;
constexpr float kTAU = MMathf::TAU;

// Compares each component against an absolute tolerance and continues after a failure; the label
// tells which call it came from.
void ExpectNear(Vector2 got, Vector2 want, float tolerance, const char* what) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
}

void ExpectNear(Vector3 got, Vector3 want, float tolerance, const char* what) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

} // namespace

// A difference is divided by its length only when that is above 1e-5; otherwise the result is
// zero, which prevents a division by 0 for equal points. A difference of exactly 0.00001 still
// gives zero, while (3, 4) / 5 gives (0.6, 0.8).
TEST(MMathfDirections, DirNormalisesOrGivesZero) {
    struct Case {
        Vector2 from, to, want;
    } cases[] = {
        {{0, 0}, {3, 4}, {0.6f, 0.8f}},   {{1, 1}, {1, 1}, {0, 0}},
        {{0, 0}, {0.000005f, 0}, {0, 0}}, {{0, 0}, {0.00001f, 0}, {0, 0}}, // exactly the threshold
        {{0, 0}, {0, -2}, {0, -1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MMathf::Dir(c.from, c.to), c.want) << c.to.x << ", " << c.to.y;
    EXPECT_EQ(MMathf::Dir(Vector3(1, 2, 3), Vector3(1, 2, 3)), Vector3(0, 0, 0));
    EXPECT_EQ(MMathf::Dir(Vector3(0, 0, 0), Vector3(0, 0, 5)), Vector3(0, 0, 1));
    // A NaN length fails the comparison with the limit, so the result is zero and the NaN goes no
    // further.
    EXPECT_EQ(MMathf::Dir(Vector2(0, 0), Vector2(NAN, 0)), Vector2(0, 0));
    EXPECT_EQ(MMathf::FromTo(Vector2(1, 2), Vector2(4, 6)), Vector2(3, 4));
    EXPECT_EQ(MMathf::CenterPos(Vector3(0, 2, 4), Vector3(2, 4, 8)), Vector3(1, 3, 6));
}

// Opposite directions sum to zero and have no bisector, so callers must expect a zero vector. (1,
// 0) and (0, 1) sum to (1, 1), which is normalised.
TEST(MMathfDirections, CenterDirBisectsOrGivesZero) {
    EXPECT_EQ(MMathf::CenterDir(Vector2(1, 0), Vector2(-1, 0)), Vector2(0, 0));
    ExpectNear(MMathf::CenterDir(Vector2(1, 0), Vector2(0, 1)), {0.7071068f, 0.7071068f}, 1e-7f, "CenterDir");
    ExpectNear(MMathf::CenterDir(Vector3(1, 0, 0), Vector3(0, 0, 1)), {0.7071068f, 0, 0.7071068f}, 1e-7f,
               "CenterDir 3D");
}

// The determinant is a.x * b.y - a.y * b.x, so parallel vectors give 2 * 2 - 4 * 1 = 0. Reflect
// takes away twice the part along the normal: the dot product is -1, and (1, -1) + 2 * (0, 1) =
// (1, 1). The normal used here has unit length.
TEST(MMathfDirections, QuarterTurnsDeterminantDistanceAndReflection) {
    EXPECT_EQ(MMathf::Rotate90CW(Vector2(1, 0)), Vector2(0, -1));
    EXPECT_EQ(MMathf::Rotate90CCW(Vector2(1, 0)), Vector2(0, 1));
    EXPECT_TRUE(SameFloat(MMathf::Determinant(Vector2(1, 0), Vector2(0, 1)), 1));
    EXPECT_TRUE(SameFloat(MMathf::Determinant(Vector2(2, 4), Vector2(1, 2)), 0));
    EXPECT_TRUE(SameFloat(MMathf::DistanceSquared(Vector2(0, 0), Vector2(3, 4)), 25));
    EXPECT_TRUE(SameFloat(MMathf::DistanceSquared(Vector3(1, 1, 1), Vector3(2, 3, 4)), 14));
    EXPECT_TRUE(SameFloat(MMathf::DistanceSquared(Vector4(0, 0, 0, 0), Vector4(1, 2, 3, 4)), 30));
    EXPECT_EQ(MMathf::Reflect(Vector2(1, -1), Vector2(0, 1)), Vector2(1, 1));
    EXPECT_EQ(MMathf::Reflect(Vector3(1, -1, 2), Vector3(0, 1, 0)), Vector3(1, 1, 2));
}

// Draws the expected numbers by hand, then seeds again so that the function sees the same
// sequence. Swapping the two draws, or adding one, would change the directions that a given seed
// produces.
TEST(MMathfDirections, RandomDirectionsDrawXThenTheOtherAxis) {
    engine::Random::InitState(42);
    float x = engine::Random::Range(-1.0f, 1.0f);
    float y = engine::Random::Range(-1.0f, 1.0f);
    float length = std::sqrt(x * x + y * y);
    engine::Random::InitState(42);
    Vector2 dir = MMathf::RandomDir();
    EXPECT_TRUE(SameFloat(dir.x, x / length));
    EXPECT_TRUE(SameFloat(dir.y, y / length));

    // The second draw goes to z here, with y fixed at +0.
    engine::Random::InitState(42);
    Vector3 xz = MMathf::RandomDirXZ();
    EXPECT_TRUE(SameFloat(xz.x, x / length));
    EXPECT_TRUE(SameFloat(xz.y, 0));
    EXPECT_TRUE(SameFloat(xz.z, y / length));

    engine::Random::InitState(7);
    for (int i = 0; i < 1000; ++i) {
        Vector2 d = MMathf::RandomDir();
        float m = d.Magnitude();
        // Zero is allowed because a pair of draws very close to the origin has no direction to
        // normalise.
        ASSERT_TRUE(m == 0 || std::fabs(m - 1) < 1e-6f) << m;
    }
}

// The angle is in degrees, positive turns run from x towards y, and z passes through unchanged, as
// the 5 shows.
TEST(MMathfAngles, RotationAboutZInDegrees) {
    ExpectNear(MMathf::ApplyRotationToVector(Vector3(1, 0, 0), 90), {0, 1, 0}, 1e-6f, "(1,0,0) by 90");
    ExpectNear(MMathf::ApplyRotationToVector(Vector3(0, 1, 5), 90), {-1, 0, 5}, 1e-6f, "(0,1,5) by 90");
    ExpectNear(MMathf::ApplyRotationToVector(Vector3(2, 0, 0), -45), {1.4142135f, -1.4142135f, 0}, 1e-6f,
               "(2,0,0) by -45");
}

TEST(MMathfAngles, DirectionsAndAnglesBetween) {
    EXPECT_EQ(MMathf::AngToDir(0), Vector2(1, 0));
    EXPECT_NEAR(MMathf::DirToAng(Vector2(0, 1)), kPI / 2, 1e-7f);
    // AngleBetween has no sign, and a zero vector gives a dot product of 0, hence a quarter turn.
    // The CW and CCW forms return the angle or TAU minus it, depending on the side. Equal
    // directions lie on neither side and give TAU - 0, a full turn rather than 0, so a caller
    // cannot test for 0 to detect them.
    struct Case {
        const char* what;
        float got, want;
    } cases[] = {
        {"AngleBetween (1,0) (0,0)", MMathf::AngleBetween({1, 0}, {0, 0}), kPI / 2},
        {"AngleBetween (1,0) (-1,0)", MMathf::AngleBetween({1, 0}, {-1, 0}), kPI},
        {"SignedAngle (1,0) (0,-1)", MMathf::SignedAngle({1, 0}, {0, -1}), -kPI / 2},
        {"SignedAngle (1,0) (-1,0)", MMathf::SignedAngle({1, 0}, {-1, 0}), kPI},
        {"CW to (0,-1)", MMathf::AngleFromToCW({1, 0}, {0, -1}), kPI / 2},
        {"CW to (0,1)", MMathf::AngleFromToCW({1, 0}, {0, 1}), kTAU - kPI / 2},
        {"CW to (-1,0)", MMathf::AngleFromToCW({1, 0}, {-1, 0}), kPI},
        {"CW to (1,0)", MMathf::AngleFromToCW({1, 0}, {1, 0}), kTAU},
        {"CCW to (0,1)", MMathf::AngleFromToCCW({1, 0}, {0, 1}), kPI / 2},
        {"CCW to (0,-1)", MMathf::AngleFromToCCW({1, 0}, {0, -1}), kTAU - kPI / 2},
        {"CCW to (1,0)", MMathf::AngleFromToCCW({1, 0}, {1, 0}), kTAU},
        {"CCW to zero", MMathf::AngleFromToCCW({1, 0}, {0, 0}), kTAU - kPI / 2},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(SameFloat(c.got, c.want)) << c.what;
    // The NaN direction counts as zero, as in Dir, which gives a quarter turn; the sign is that of
    // a NaN, -1, as in Sign.
    EXPECT_TRUE(SameFloat(MMathf::SignedAngle({1, 0}, {NAN, 0}), -kPI / 2));
}

// The root with +sqrt comes first, so the order follows the sign of a and is not sorted: x^2 - 3x
// + 2 gives 2, 1, while -x^2 + 4 gives 4 / -2 = -2, then 2. A double root is listed once, and an a
// near 0 falls back to the linear case, as in 2x - 4 = 0.
TEST(MMathfRoots, QuadraticRootsInOrder) {
    struct Case {
        float a, b, c;
        std::vector<float> want;
    } cases[] = {
        {1, -3, 2, {2, 1}},  {1, 2, 1, {-1}},
        {1, 0, 1, {}},       {0, 2, -4, {2}},
        {0, 0, 5, {}},       {-1, 0, 4, {-2, 2}},
        {2, 0, -8, {2, -2}}, {0.00001f, 0, -1, {-0.0f}}, // the discriminant 4e-5 counts as 0,
        {NAN, 1, 1, {}},     {0, NAN, 1, {}},            // a NaN b is no linear equation either
    };
    for (const Case& c : cases) {
        std::vector<float> got = MMathf::GetQuadraticRoots(c.a, c.b, c.c);
        // Stops the test on a wrong count, because the loop below indexes want by the size of got.
        ASSERT_EQ(got.size(), c.want.size()) << c.a << " " << c.b << " " << c.c;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(SameFloat(got[i], c.want[i])) << c.a << " " << c.b << " " << c.c << " root " << i;
    }
}

// A coefficient of exactly 0.00001 is large enough for GetPolynomialType, but still too small for
// TryGetLinearRoot. NaN fails the smallness test and therefore counts as a real coefficient.
TEST(MMathfRoots, PolynomialTypeAndLinearRootThresholds) {
    using Type = MMathf::PolynomialType;
    EXPECT_EQ(MMathf::GetPolynomialType(0.000001f, 0, 7), Type::Constant);
    EXPECT_EQ(MMathf::GetPolynomialType(0, 1, 0), Type::Linear);
    EXPECT_EQ(MMathf::GetPolynomialType(0.00001f, 0, 0), Type::Quadratic);
    EXPECT_EQ(MMathf::GetPolynomialType(NAN, 0, 0), Type::Quadratic);
    EXPECT_EQ(static_cast<int>(Type::Quadratic), 2);

    struct Case {
        float a, b;
        bool ok;
        float root;
    } cases[] = {{2, 4, true, -2}, {0, 4, false, 0}, {0.00001f, 4, false, 0}, {-4, 2, true, 0.5f}};
    for (const Case& c : cases) {
        // Starts at a value that no row expects, which proves that a failed call also writes root,
        // setting it to 0.
        float root = 99;
        EXPECT_EQ(MMathf::TryGetLinearRoot(c.a, c.b, root), c.ok) << c.a;
        EXPECT_TRUE(SameFloat(root, c.root)) << c.a;
    }
    EXPECT_TRUE(SameFloat(MMathf::GetLinearRoot(2, 4), -2));
    // GetLinearRoot divides without checking the slope, so a slope of 0 yields an infinity instead
    // of a failure.
    EXPECT_TRUE(std::isinf(MMathf::GetLinearRoot(0, 4)));
}

// Points on an axis stay where they are, while the corner (1, 1) is pulled in to length 1. The
// last check applies one mapping after the other to an inner point and expects the start back
// within 1e-5.
TEST(MMathfSquareDisc, MappingsBetweenSquareAndDisc) {
    ExpectNear(MMathf::SquareToDisc({1, 1}), {0.7071068f, 0.7071068f}, 1e-7f, "SquareToDisc(1,1)");
    EXPECT_EQ(MMathf::SquareToDisc({1, 0}), Vector2(1, 0));
    EXPECT_EQ(MMathf::DiscToSquare({1, 0}), Vector2(1, 0));
    EXPECT_EQ(MMathf::DiscToSquare({0, 0}), Vector2(0, 0));
    ExpectNear(MMathf::DiscToSquare({0.70710677f, 0.70710677f}), {0.995f, 0.995f}, 5e-4f, "DiscToSquare rim");
    ExpectNear(MMathf::DiscToSquare(MMathf::SquareToDisc({0.5f, -0.25f})), {0.5f, -0.25f}, 1e-5f,
               "round trip");
}

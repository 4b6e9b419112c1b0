// Directions, quarter turns, angles between directions, roots and the square-disc mappings.
#include "utility/MMathf.h"

#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"

#include <cmath>

namespace Tessal {

namespace {

// One cutoff serves two purposes: Normalize treats lengths up to it as having no direction, and
// the root functions treat coefficients this small as zero.
constexpr float kMinLength = 0.00001f;

// Returns the zero vector when v is too short to have a usable direction, so callers never divide
// by a vanishing length. {3, 4} has length 5 and gives {0.6, 0.8}.
engine::Vector2 Normalize(engine::Vector2 v) {
    float length = std::sqrt(v.x * v.x + v.y * v.y);
    // A NaN length also fails this test, so NaN components end in the zero vector rather than
    // spreading.
    if (length > kMinLength)
        return {v.x / length, v.y / length};
    return {0.0f, 0.0f};
}

engine::Vector3 Normalize(engine::Vector3 v) {
    float length = std::sqrt((v.x * v.x + v.y * v.y) + v.z * v.z);
    if (length > kMinLength)
        return {v.x / length, v.y / length, v.z / length};
    return {0.0f, 0.0f, 0.0f};
}

} // namespace

// Points and directions.

engine::Vector2 MMathf::FromTo(engine::Vector2 from, engine::Vector2 to) {
    return to - from;
}
engine::Vector3 MMathf::FromTo(engine::Vector3 from, engine::Vector3 to) {
    return to - from;
}
engine::Vector2 MMathf::Dir(engine::Vector2 from, engine::Vector2 to) {
    return Normalize(to - from);
}
engine::Vector3 MMathf::Dir(engine::Vector3 from, engine::Vector3 to) {
    return Normalize(to - from);
}
engine::Vector2 MMathf::CenterPos(engine::Vector2 a, engine::Vector2 b) {
    return (a + b) * 0.5f;
}
engine::Vector3 MMathf::CenterPos(engine::Vector3 a, engine::Vector3 b) {
    return (a + b) * 0.5f;
}
// The normalized sum bisects the angle only when both inputs have the same length; otherwise it
// leans towards the longer one. Opposite directions cancel out and give zero.
engine::Vector2 MMathf::CenterDir(engine::Vector2 aDir, engine::Vector2 bDir) {
    return Normalize(aDir + bDir);
}
engine::Vector3 MMathf::CenterDir(engine::Vector3 aDir, engine::Vector3 bDir) {
    return Normalize(aDir + bDir);
}
// A draw that lands within the Normalize cutoff of the origin gives the zero vector, so a unit
// result is not guaranteed.
engine::Vector2 MMathf::RandomDir() {
    float x = engine::Random::Range(-1.0f, 1.0f);
    float y = engine::Random::Range(-1.0f, 1.0f);
    return Normalize(engine::Vector2{x, y});
}

engine::Vector3 MMathf::RandomDirXZ() {
    float x = engine::Random::Range(-1.0f, 1.0f);
    float z = engine::Random::Range(-1.0f, 1.0f);
    return Normalize(engine::Vector3{x, 0.0f, z});
}

// Swapping components and negating one is an exact quarter turn without trigonometry, so the
// length is kept: {1, 0} becomes {0, -1}.
engine::Vector2 MMathf::Rotate90CW(engine::Vector2 v) {
    return {v.y, -v.x};
}
engine::Vector2 MMathf::Rotate90CCW(engine::Vector2 v) {
    return {-v.y, v.x};
}
// Positive when b lies counter-clockwise of a (+y up), negative when clockwise: {1, 0} and {0, 1}
// give 1. The signed and directed angle functions below take their side from this sign.
float MMathf::Determinant(engine::Vector2 a, engine::Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

float MMathf::DistanceSquared(engine::Vector2 a, engine::Vector2 b) {
    float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

float MMathf::DistanceSquared(engine::Vector3 a, engine::Vector3 b) {
    float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return (dx * dx + dy * dy) + dz * dz;
}

float MMathf::DistanceSquared(engine::Vector4 a, engine::Vector4 b) {
    float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z, dw = a.w - b.w;
    return ((dx * dx + dy * dy) + dz * dz) + dw * dw;
}

// Removes twice the part of inDir that lies along normal, which must have unit length for a true
// mirror image. {1, -1} against {0, 1} has d = -1 and gives {1, 1}.
engine::Vector2 MMathf::Reflect(engine::Vector2 inDir, engine::Vector2 normal) {
    float d = inDir.x * normal.x + inDir.y * normal.y;
    return {inDir.x - (normal.x + normal.x) * d, inDir.y - (normal.y + normal.y) * d};
}

engine::Vector3 MMathf::Reflect(engine::Vector3 inDir, engine::Vector3 normal) {
    float d = (inDir.x * normal.x + inDir.y * normal.y) + inDir.z * normal.z;
    return {inDir.x - (normal.x + normal.x) * d, inDir.y - (normal.y + normal.y) * d,
            inDir.z - (normal.z + normal.z) * d};
}

// Angles.

engine::Vector3 MMathf::ApplyRotationToVector(engine::Vector3 vec, float angle) {
    // The angle comes in degrees, unlike the radians used by the other angle functions here. A
    // quaternion stores the sine and cosine of half the rotation angle, hence the extra 0.5; the
    // axis is z.
    float half = angle * Deg2Rad * 0.5f;
    engine::Quaternion q{0.0f, 0.0f, std::sin(half), std::cos(half)};
    return q * vec;
}

engine::Vector2 MMathf::AngToDir(float aRad) {
    return {std::cos(aRad), std::sin(aRad)};
}
float MMathf::DirToAng(engine::Vector2 dir) {
    return std::atan2(dir.y, dir.x);
}

float MMathf::AngleBetween(engine::Vector2 a, engine::Vector2 b) {
    engine::Vector2 na = Normalize(a), nb = Normalize(b);
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos returns
    // NaN, so it is clamped first. A zero-length input gives a dot product of 0 and thus PI / 2.
    return std::acos(ClampNeg1to1(na.x * nb.x + na.y * nb.y));
}

float MMathf::SignedAngle(engine::Vector2 a, engine::Vector2 b) {
    // A determinant of 0 counts as positive, so exactly opposite directions give +PI instead of
    // losing their angle to a zero sign.
    float s = Determinant(a, b) >= 0.0f ? 1.0f : -1.0f;
    return s * AngleBetween(a, b);
}

// A negative determinant means the short way is already clockwise; otherwise the turn is the rest
// of the circle. {1, 0} to {0, 1} has alpha PI / 2 and gives 3 PI / 2. Equal directions give TAU,
// not 0.
float MMathf::AngleFromToCW(engine::Vector2 from, engine::Vector2 to) {
    float alpha = AngleBetween(from, to);
    return Determinant(from, to) < 0.0f ? alpha : TAU - alpha;
}

float MMathf::AngleFromToCCW(engine::Vector2 from, engine::Vector2 to) {
    float alpha = AngleBetween(from, to);
    return Determinant(from, to) > 0.0f ? alpha : TAU - alpha;
}

// Roots.

float MMathf::GetLinearRoot(float a, float b) {
    return -b / a;
}

// Solves a * x + b = 0. Unlike GetLinearRoot, which divides unchecked, this refuses a near-zero a
// and still writes root, so the caller never reads an unset value.
bool MMathf::TryGetLinearRoot(float a, float b, float& root) {
    if (Abs(a) > kMinLength) {
        root = -b / a;
        return true;
    }
    root = 0.0f;
    return false;
}

MMathf::PolynomialType MMathf::GetPolynomialType(float a, float b, float /*c*/) {
    if (Abs(a) < kMinLength)
        return Abs(b) < kMinLength ? PolynomialType::Constant : PolynomialType::Linear;
    return PolynomialType::Quadratic;
}

std::vector<float> MMathf::GetQuadraticRoots(float a, float b, float c) {
    std::vector<float> roots;
    if (Abs(a) < kMinLength) {
        // With a negligible, the equation is b * x + c = 0. If b is negligible too, the list stays
        // empty, even when c is 0 and every x would satisfy it.
        if (Abs(b) >= kMinLength)
            roots.push_back(-c / b);
        return roots;
    }
    float disc = b * b + (a * -4.0f) * c;
    // A discriminant this close to 0, on either side, counts as one double root at -b / 2a, so a
    // slightly negative rounding result does not lose it.
    if (Abs(disc) < 0.0001f) {
        roots.push_back(b / (a * -2.0f));
        return roots;
    }
    // Negated so that a NaN discriminant also leaves with no roots.
    if (!(disc >= 0.0f))
        return roots;
    float root = std::sqrt(disc);
    // For a = 1, b = -3, c = 2 the discriminant is 1 and the roots are 2, then 1. The larger comes
    // first only when a is positive.
    roots.push_back((root - b) / (a + a));
    roots.push_back((-b - root) / (a + a));
    return roots;
}

// Square and disc.

engine::Vector2 MMathf::SquareToDisc(engine::Vector2 c) {
    // For components in [-1, 1] both radicands stay at 0.5 or more. The corner {1, 1} lands on the
    // rim at about {0.707, 0.707}, while {1, 0} stays put.
    return {c.x * Sqrt(1.0f - c.y * c.y * 0.5f), c.y * Sqrt(1.0f - c.x * c.x * 0.5f)};
}

engine::Vector2 MMathf::DiscToSquare(engine::Vector2 c) {
    constexpr float k = 2.828427f;
    constexpr float floor = 0.0001f;
    float u = c.x, v = c.y;
    float w = u * u - v * v;
    float a = u * k + (w + 2.0f);
    float b = (w + 2.0f) - u * k;
    float cc = v * k + (2.0f - w);
    float d = (2.0f - w) - v * k;
    // On the rim a radicand can reach 0 or, through rounding, drop below it, and sqrt would return
    // NaN. The floor costs a little accuracy: {0.7071, 0.7071} has b near 0, raised to 0.0001, and
    // comes back as about {0.995, 0.995}.
    if (a < floor)
        a = floor;
    if (b < floor)
        b = floor;
    if (cc < floor)
        cc = floor;
    if (d < floor)
        d = floor;
    return {(std::sqrt(a) - std::sqrt(b)) * 0.5f, (std::sqrt(cc) - std::sqrt(d)) * 0.5f};
}

} // namespace Tessal

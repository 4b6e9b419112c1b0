// Single-precision vector value types: Vector2, Vector3, Vector4 and the integer Vector2Int, Vector3Int.
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

// A plain value that starts at zero. Its arithmetic returns new vectors; only the compound
// assignments change the object.
struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Avoids the square root, so it suits comparisons as long as the limit is squared too: (3, 4)
    // gives 25, to be compared with 5 * 5.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    // A length of 1e-5 or less gives the zero vector, so callers can't count on a unit result.
    Vector2 Normalized() const;
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return Vector2{a.x - b.x, a.y - b.y}.Magnitude(); }
    // `t` is not clamped: between 0 and 10, t = 0.5 gives 5 and t = 2 gives 20.
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // A zero divisor is not checked; Normalized tests the length before it divides.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    // Compares components exactly, so results that differ only by rounding are unequal, and a NaN
    // component makes a vector unequal even to itself.
    constexpr bool operator==(const Vector2&) const = default;
};
constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

// Axes follow the convention of x right, y up and z forward, which Quaternion::LookRotation relies
// on.
struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Deliberately implicit in effect: a Vector2 can be passed wherever a Vector3 is expected,
    // landing on the plane z = 0.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    /// Unit vector in the same direction; zero for a vector shorter than 1e-5.
    Vector3 Normalized() const;
    // Explicit because it drops z, so the loss has to be spelled out at the call.
    constexpr explicit operator Vector2() const { return {x, y}; }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Perpendicular to both inputs, and swapping them flips the sign. Up() crossed with Forward()
    // gives (1, 0, 0), which is Right(); parallel inputs give zero.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    // Like the 2D form, extrapolates when `t` lies outside [0, 1].
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // Multiplies component by component, unlike operator*, which takes a single factor.
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    /// Moves `current` towards `target` by at most `maxDelta`.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vector3&) const = default;
};
// Lets the factor stand on the left as well; it forwards to the member so both orders give the
// same result.
constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

// Carries homogeneous coordinates for Matrix4x4: w = 1 lets translation act on a point, and w = 0
// cancels it.
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Vector4 Zero() { return {0, 0, 0, 0}; }
    static constexpr Vector4 One() { return {1, 1, 1, 1}; }

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z + w * w); }
    // Includes w, so for a homogeneous point this is not the squared length of its xyz part.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

    constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
    constexpr bool operator==(const Vector4&) const = default;
};
constexpr Vector4 operator*(float s, Vector4 v) {
    return v * s;
}

// Whole-number coordinates with equality but no arithmetic operators; convert to Vector2 to
// calculate.
struct Vector2Int {
    std::int32_t x = 0, y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(std::int32_t x_, std::int32_t y_) : x(x_), y(y_) {}
    // Explicit because float holds every integer exactly only up to 2^24: 16777217 would become
    // 16777216.
    constexpr explicit operator Vector2() const { return {float(x), float(y)}; }
    constexpr bool operator==(const Vector2Int&) const = default;
};

// The 3D counterpart, which has to be converted to Vector3 for arithmetic.
struct Vector3Int {
    std::int32_t x = 0, y = 0, z = 0;

    constexpr Vector3Int() = default;
    constexpr Vector3Int(std::int32_t x_, std::int32_t y_, std::int32_t z_) : x(x_), y(y_), z(z_) {}
    // Subject to the same rounding of large coordinates as the 2D conversion.
    constexpr explicit operator Vector3() const { return {float(x), float(y), float(z)}; }
    constexpr bool operator==(const Vector3Int&) const = default;
};

} // namespace engine

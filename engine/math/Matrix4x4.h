// A 4x4 single-precision matrix, stored column by column (OpenGL order), acting on column vectors.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <array>

namespace engine {

struct Matrix4x4 {
    /// Element (row, column) is M[column * 4 + row].
    std::array<float, 16> M{};

    static constexpr Matrix4x4 Identity() {
        Matrix4x4 m;
        m.M[0] = m.M[5] = m.M[10] = m.M[15] = 1;
        return m;
    }
    static constexpr Matrix4x4 Translate(Vector3 t) {
        Matrix4x4 m = Identity();
        m.M[12] = t.x;
        m.M[13] = t.y;
        m.M[14] = t.z;
        return m;
    }
    static constexpr Matrix4x4 Scale(Vector3 s) {
        Matrix4x4 m;
        m.M[0] = s.x;
        m.M[5] = s.y;
        m.M[10] = s.z;
        m.M[15] = 1;
        return m;
    }
    static Matrix4x4 Rotate(Quaternion q);
    /// Translation * rotation * scale.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    /// OpenGL perspective projection (view space looks down -z; depth maps to [-1, 1]).
    static Matrix4x4 Perspective(float fieldOfViewDegrees, float aspect, float zNear, float zFar);

    constexpr float operator()(int row, int column) const { return M[column * 4 + row]; }
    constexpr float& operator()(int row, int column) { return M[column * 4 + row]; }
    const float* Data() const { return M.data(); }

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(Vector4 v) const;
    /// Full projective transform of a point (divides by w; w = 0 leaves the point undivided).
    Vector3 MultiplyPoint(Vector3 p) const;
    /// Affine transform of a point (ignores the bottom row).
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    /// Transform of a direction (no translation).
    Vector3 MultiplyVector(Vector3 v) const;
    Matrix4x4 Transpose() const;
    /// The inverse; a singular matrix gives the zero matrix.
    Matrix4x4 Inverse() const;

    constexpr bool operator==(const Matrix4x4&) const = default;
};

} // namespace engine

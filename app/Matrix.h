// Column-major 4x4 matrices for drawing (world placement, view and projection).
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <array>

namespace app {

struct Matrix4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; // m[column * 4 + row]

    float& At(int row, int column) { return m[std::size_t(column * 4 + row)]; }
    float At(int row, int column) const { return m[std::size_t(column * 4 + row)]; }

    static Matrix4 Identity() { return {}; }
    /// Translation, then rotation, then scale applied to a point (T * R * S).
    static Matrix4 TRS(engine::Vector3 position, engine::Quaternion rotation, engine::Vector3 scale);
    /// Right-handed perspective looking down -z, depth mapped to [-1, 1].
    static Matrix4 Perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane);
    static Matrix4 Orthographic(float left, float right, float bottom, float top, float nearPlane,
                                float farPlane);
    /// The view of a camera at `position` with `rotation` whose forward is +z (left-handed world, as the
    /// engine's transforms are): flips z so that the projection looks down the camera's forward.
    static Matrix4 View(engine::Vector3 position, engine::Quaternion rotation);

    Matrix4 operator*(const Matrix4& o) const;
    engine::Vector3 MultiplyPoint(engine::Vector3 p) const;
    engine::Vector4 Multiply(engine::Vector4 v) const;
    /// The inverse transpose of the upper 3x3 block (for normals), in the upper 3x3 of the result.
    Matrix4 NormalMatrix() const;
};

} // namespace app

/*
 * Builds and combines the matrices that place objects and cameras. TRS makes world matrices, View
 * reuses it to undo a camera's placement, and the two projections take view space, looking down
 * -z, to GL clip space. Products apply to column vectors from right to left, so a point goes
 * through projection * view * world. A new Matrix4 is the identity, and the builders rely on that
 * for the entries they leave alone.
 */
#include "app/Matrix.h"

#include <cmath>
#include <numbers>

namespace app {

Matrix4 Matrix4::TRS(engine::Vector3 position, engine::Quaternion q, engine::Vector3 scale) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4 r;
    // Each column is a rotated axis times its own scale, which equals R * S. The quaternion must
    // have unit length. A quarter turn about z has zz = wz = 0.5, so column 0 is (0, 1, 0): x
    // turns into y.
    r.At(0, 0) = (1 - 2 * (yy + zz)) * scale.x;
    r.At(1, 0) = 2 * (xy + wz) * scale.x;
    r.At(2, 0) = 2 * (xz - wy) * scale.x;
    r.At(0, 1) = 2 * (xy - wz) * scale.y;
    r.At(1, 1) = (1 - 2 * (xx + zz)) * scale.y;
    r.At(2, 1) = 2 * (yz + wx) * scale.y;
    r.At(0, 2) = 2 * (xz + wy) * scale.z;
    r.At(1, 2) = 2 * (yz - wx) * scale.z;
    r.At(2, 2) = (1 - 2 * (xx + yy)) * scale.z;
    r.At(0, 3) = position.x;
    r.At(1, 3) = position.y;
    r.At(2, 3) = position.z;
    return r;
}

Matrix4 Matrix4::Perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane) {
    // Dividing by 360 gives half the angle in radians: 60 degrees leads to tan(30 degrees) = 0.577
    // and f = 1.732.
    const float f = 1.0f / std::tan(fieldOfViewDegrees * std::numbers::pi_v<float> / 360.0f);
    Matrix4 r;
    // The identity's 1 at (3, 3) must go, since w has to be exactly -z for the perspective divide.
    r.m.fill(0);
    r.At(0, 0) = f / aspect;
    r.At(1, 1) = f;
    // With near 1 and far 3 the two terms are -2 and -3: z = -1 gives -1 / 1 = -1, and z = -3
    // gives 3 / 3 = 1.
    r.At(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
    r.At(2, 3) = 2 * farPlane * nearPlane / (nearPlane - farPlane);
    r.At(3, 2) = -1;
    return r;
}

Matrix4 Matrix4::Orthographic(float left, float right, float bottom, float top, float nearPlane,
                              float farPlane) {
    Matrix4 r;
    // Each range must be non-empty, as its width is a divisor. With left 0 and right 800, x = 0
    // maps to -1 and x = 800 to 1.
    r.At(0, 0) = 2 / (right - left);
    r.At(1, 1) = 2 / (top - bottom);
    r.At(2, 2) = -2 / (farPlane - nearPlane);
    r.At(0, 3) = -(right + left) / (right - left);
    r.At(1, 3) = -(top + bottom) / (top - bottom);
    r.At(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return r;
}

Matrix4 Matrix4::View(engine::Vector3 position, engine::Quaternion rotation) {
    // World to camera: inverse rotation and translation, then z flipped (camera looks down +z).
    Matrix4 inverse = TRS({}, rotation.Inverse(), engine::Vector3::One());
    Matrix4 translate = TRS(-position, engine::Quaternion::Identity(), engine::Vector3::One());
    Matrix4 flip;
    flip.At(2, 2) = -1;
    // The translation is undone first, then the rotation. An unrotated camera at (0, 0, -10) sees
    // the origin at z = 10, which the flip turns into -10, in front of the projection.
    return flip * inverse * translate;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += At(row, k) * o.At(k, c);
            r.At(row, c) = sum;
        }
    return r;
}

engine::Vector3 Matrix4::MultiplyPoint(engine::Vector3 p) const {
    engine::Vector4 v = Multiply({p.x, p.y, p.z, 1});
    // A w of 0 has no finite point, so the undivided coordinates are returned.
    return v.w != 0 ? engine::Vector3{v.x / v.w, v.y / v.w, v.z / v.w} : engine::Vector3{v.x, v.y, v.z};
}

engine::Vector4 Matrix4::Multiply(engine::Vector4 v) const {
    const float in[4] = {v.x, v.y, v.z, v.w};
    float out[4] = {};
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 4; ++k)
            out[row] += At(row, k) * in[k];
    return {out[0], out[1], out[2], out[3]};
}

// Normals need the reciprocal of a stretch to stay perpendicular: scale (2, 1, 1) gives the
// diagonal (0.5, 1, 1). The results are not of unit length.
Matrix4 Matrix4::NormalMatrix() const {
    const float a = At(0, 0), b = At(0, 1), c = At(0, 2);
    const float d = At(1, 0), e = At(1, 1), f = At(1, 2);
    const float g = At(2, 0), h = At(2, 1), i = At(2, 2);
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    Matrix4 r;
    // A flattened matrix, such as scale (1, 0, 1), has no inverse; the identity is returned
    // instead of dividing by zero.
    if (std::abs(det) < 1e-12f)
        return r;
    const float s = 1 / det;
    // Inverse transpose = cofactor matrix / det.
    r.At(0, 0) = (e * i - f * h) * s;
    r.At(0, 1) = -(d * i - f * g) * s;
    r.At(0, 2) = (d * h - e * g) * s;
    r.At(1, 0) = -(b * i - c * h) * s;
    r.At(1, 1) = (a * i - c * g) * s;
    r.At(1, 2) = -(a * h - b * g) * s;
    r.At(2, 0) = (b * f - c * e) * s;
    r.At(2, 1) = -(a * f - c * d) * s;
    r.At(2, 2) = (a * e - b * d) * s;
    return r;
}

} // namespace app

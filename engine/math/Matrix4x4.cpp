/*
 * Builds, combines and applies 4x4 transforms. Vectors stand on the right, so in a product `a * b`
 * the factor `b` acts first. The constructors address elements by row and column, while the vector
 * transforms and the inverse index M directly, so a change of storage order has to be made in both
 * places. Each operation fills a fresh result and leaves its operands unchanged.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>
#include <numbers>

namespace engine {

// Expects a unit quaternion and does not normalise it; another length gives a matrix that is not a
// pure rotation. For 90 degrees about z, q is about (0, 0, 0.707, 0.707), so m(0, 0) = 0, m(1, 0)
// = 1 and the x axis turns onto the y axis.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    // Identity supplies the last row and column, which the nine assignments below leave alone.
    Matrix4x4 m = Identity();
    m(0, 0) = 1 - 2 * (y * y + z * z);
    m(0, 1) = 2 * (x * y - z * w);
    m(0, 2) = 2 * (x * z + y * w);
    m(1, 0) = 2 * (x * y + z * w);
    m(1, 1) = 1 - 2 * (x * x + z * z);
    m(1, 2) = 2 * (y * z - x * w);
    m(2, 0) = 2 * (x * z - y * w);
    m(2, 1) = 2 * (y * z + x * w);
    m(2, 2) = 1 - 2 * (x * x + y * y);
    return m;
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    Matrix4x4 m = Rotate(rotation);
    for (int row = 0; row < 3; ++row) {
        // Scaling columns puts the scale before the rotation, along the object's own axes. Scaling
        // rows would stretch the already rotated result instead.
        m(row, 0) *= scale.x;
        m(row, 1) *= scale.y;
        m(row, 2) *= scale.z;
    }
    // Written after the scaling loop and straight into the last column, so the position is neither
    // rotated nor scaled.
    m(0, 3) = position.x;
    m(1, 3) = position.y;
    m(2, 3) = position.z;
    return m;
}

Matrix4x4 Matrix4x4::Perspective(float fieldOfViewDegrees, float aspect, float zNear, float zFar) {
    // Dividing by 360 rather than 180 converts to radians and halves the angle in one step. The
    // angle is the vertical one, since only x is divided by the aspect; 90 degrees gives f = 1.
    const float f = 1.0f / std::tan(fieldOfViewDegrees * std::numbers::pi_v<float> / 360.0f);
    // Starts from zeros, not from the identity: m(3, 3) must stay 0 so that w depends on depth
    // alone.
    Matrix4x4 m;
    m(0, 0) = f / aspect;
    m(1, 1) = f;
    // With zNear = 1 and zFar = 3 this is -2 and the next term -3. A point at z = -1 gets depth -1
    // / 1 = -1, and one at z = -3 gets 3 / 3 = 1. Equal planes would divide by zero.
    m(2, 2) = (zFar + zNear) / (zNear - zFar);
    m(2, 3) = 2 * zFar * zNear / (zNear - zFar);
    // Makes w equal to -z, so the later division by w shrinks distant points.
    m(3, 2) = -1;
    return m;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += (*this)(row, k) * o(k, column);
            r(row, column) = sum;
        }
    return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    // Steps through M by 4 because neighbours in a row lie one column apart in storage.
    auto row = [&](int r) { return M[r] * v.x + M[4 + r] * v.y + M[8 + r] * v.z + M[12 + r] * v.w; };
    return {row(0), row(1), row(2), row(3)};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    // The w of 1 is what lets the translation column take part.
    Vector4 r = *this * Vector4(p.x, p.y, p.z, 1);
    if (r.w == 0)
        return {r.x, r.y, r.z};
    return {r.x / r.w, r.y / r.w, r.z / r.w};
}

// Agrees with MultiplyPoint only while the bottom row is (0, 0, 0, 1); a perspective matrix needs
// MultiplyPoint for its division.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {M[0] * p.x + M[4] * p.y + M[8] * p.z + M[12], M[1] * p.x + M[5] * p.y + M[9] * p.z + M[13],
            M[2] * p.x + M[6] * p.y + M[10] * p.z + M[14]};
}

// Leaves out M[12] to M[14] but still applies scale, so a unit direction may come back with
// another length.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {M[0] * v.x + M[4] * v.y + M[8] * v.z, M[1] * v.x + M[5] * v.y + M[9] * v.z,
            M[2] * v.x + M[6] * v.y + M[10] * v.z};
}

Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            r(column, row) = (*this)(row, column);
    return r;
}

// Gathers the transposed cofactors in `inv`, then divides them all by the determinant. For a
// uniform scale of 2, inv[0] is 4 and the determinant 8, which gives 0.5.
Matrix4x4 Matrix4x4::Inverse() const {
    // Cofactor expansion (as in the MESA GLU implementation), column-major.
    const auto& m = M;
    std::array<float, 16> inv{};
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // Expands along the first column, reusing four cofactors computed above.
    const float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    Matrix4x4 r;
    // An exact comparison: a nearly singular matrix still goes through the division and can give
    // very large elements.
    if (det == 0)
        return r;
    for (int i = 0; i < 16; ++i)
        r.M[i] = inv[i] / det;
    return r;
}

} // namespace engine

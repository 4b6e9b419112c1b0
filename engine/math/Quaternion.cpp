/*
 * Converts between quaternions and Euler angles, axes and viewing directions, and blends or
 * compares rotations. Callers work in degrees, the trigonometry in radians. Euler and EulerAngles
 * share the order y * x * z, so a change to one must be matched in the other. Since q and -q
 * describe the same rotation, Slerp and Angle both discard the sign of the dot product.
 */
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <numbers>

namespace engine {
namespace {
constexpr float kDeg2Rad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRad2Deg = 180.0f / std::numbers::pi_v<float>;

float Wrap360(float degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 below.
    float r = std::fmod(degrees, 360.0f);
    if (r < 0)
        r += 360.0f;
    // Adding 360 to a tiny negative value can round to exactly 360, which would break the
    // half-open range.
    return r >= 360.0f ? 0.0f : r;
}
} // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    auto axis = [](float deg, Vector3 a) {
        float h = deg * kDeg2Rad * 0.5f, s = std::sin(h);
        return Quaternion{a.x * s, a.y * s, a.z * s, std::cos(h)};
    };
    // Turns of zero are the identity: most rotations turn about one axis only.
    if (yDeg == 0 && zDeg == 0)
        return xDeg != 0 ? axis(xDeg, {1, 0, 0}) : Identity();
    if (yDeg == 0 && xDeg == 0)
        return axis(zDeg, {0, 0, 1});
    // The right factor of a product acts first, so appending x and then z makes z the first turn
    // applied.
    Quaternion q = yDeg != 0 ? axis(yDeg, {0, 1, 0}) : Identity();
    if (xDeg != 0)
        q = q * axis(xDeg, {1, 0, 0});
    if (zDeg != 0)
        q = q * axis(zDeg, {0, 0, 1});
    return q;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    float h = degrees * kDeg2Rad * 0.5f, s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Normalized() const {
    float m = std::sqrt(Dot(*this, *this));
    // Too short a quaternion has no usable direction, so it becomes the identity.
    return m > 1e-9f ? Quaternion{x / m, y / m, z / m, w / m} : Identity();
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0)
        return Identity();
    Vector3 r = Vector3::Cross(up, f).Normalized();
    // An `up` parallel to `forward`, or zero, leaves no right axis. The substitute is world up
    // unless `f` is close to vertical, where world right is used.
    if (r.SqrMagnitude() == 0)
        r = Vector3::Cross(std::abs(f.y) < 0.9f ? Vector3::Up() : Vector3::Right(), f).Normalized();
    Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix columns r, u, f to quaternion.
    float trace = r.x + u.y + f.z;
    Quaternion q;
    // Each branch computes a large component first, which keeps the divisor `s` well away from
    // zero. For the identity the trace is 3, s is 4 and w is 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float d = Dot(a, b);
    // Negating `b` keeps its rotation but makes the blend take the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Near-equal rotations make sin(theta) almost zero, so a normalised linear blend replaces the
    // division.
    if (d > 0.9995f) {
        Quaternion q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                     a.w + (b.w - a.w) * t};
        return q.Normalized();
    }
    float theta = std::acos(d), s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The cap keeps rounding from pushing the value outside the domain of acos.
    float d = std::min(std::abs(Dot(a, b)), 1.0f);
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): y * x * z order.
    float sinX = 2 * (w * x - y * z);
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    // With x near 90 or -90 degrees, y and z turn about the same axis. Z is set to 0 and y carries
    // the whole turn.
    if (std::abs(sinX) > 0.9999f) {
        ex = std::asin(sinX);
        ey = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
        ez = 0;
    } else {
        ex = std::asin(sinX);
        ey = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
        ez = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
    }
    return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

} // namespace engine

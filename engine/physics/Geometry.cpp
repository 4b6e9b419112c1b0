/*
 * Answers overlap, sweep and nearest-point questions for spheres, capsules and oriented boxes.
 * Points, segments and rays are moved into a box's own axes first, where the box is simply [-h,
 * h]. A sweep is treated as a ray against the shape grown by the moving sphere's radius;
 * SphereCast rejects far misses with BoundingBall and PassesClear before it picks the exact ray
 * test by kind. Proximity tests compare squared distances with squared radii to avoid square
 * roots.
 */
#include "engine/physics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine::geometry {
namespace {

constexpr float Epsilon = 1e-8f;

float Component(Vector3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}
void SetComponent(Vector3& v, int i, float value) {
    (i == 0 ? v.x : (i == 1 ? v.y : v.z)) = value;
}

// Box-local coordinates of a world point.
Vector3 ToLocal(const Shape& box, Vector3 p) {
    Vector3 d = p - box.A;
    return {Vector3::Dot(d, box.Axes[0]), Vector3::Dot(d, box.Axes[1]), Vector3::Dot(d, box.Axes[2])};
}
// A direction has no position, so the centre is not subtracted. Unit, perpendicular axes keep its
// length, so distances found in local space also hold in world space.
Vector3 ToLocalDirection(const Shape& box, Vector3 d) {
    return {Vector3::Dot(d, box.Axes[0]), Vector3::Dot(d, box.Axes[1]), Vector3::Dot(d, box.Axes[2])};
}
Vector3 ToWorld(const Shape& box, Vector3 local) {
    return box.A + box.Axes[0] * local.x + box.Axes[1] * local.y + box.Axes[2] * local.z;
}

// Squared distance from a local point to the box [-h, h].
float DistanceSqLocalBox(Vector3 p, Vector3 h) {
    float sum = 0;
    for (int i = 0; i < 3; ++i) {
        float v = Component(p, i), e = Component(h, i);
        // Only the part beyond a face counts: with e = 1, v = 3 gives 2 and adds 4, while v = 0.5
        // adds nothing. A point inside the box therefore gets 0.
        float excess = v < -e ? -e - v : (v > e ? v - e : 0.0f);
        sum += excess * excess;
    }
    return sum;
}

// Whether the local segment p0-p1 passes through the box [-h, h].
bool SegmentHitsLocalBox(Vector3 p0, Vector3 p1, Vector3 h) {
    Vector3 d = p1 - p0;
    // The part of the segment still inside, as a 0..1 range, is cut by one pair of faces at a
    // time. For x from -3 to 1 and e = 1 the cuts are 0.5 and 1; an empty range is a miss.
    float tmin = 0, tmax = 1;
    for (int i = 0; i < 3; ++i) {
        float o = Component(p0, i), di = Component(d, i), e = Component(h, i);
        // Parallel to this pair of faces, the division below would blow up; the start alone tells
        // whether the segment lies between them.
        if (std::fabs(di) < Epsilon) {
            if (o < -e || o > e)
                return false;
            continue;
        }
        float t1 = (-e - o) / di, t2 = (e - o) / di;
        if (t1 > t2)
            std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax)
            return false;
    }
    return true;
}

float DistanceSqSegmentBox(const Shape& box, Vector3 a, Vector3 b) {
    Vector3 p0 = ToLocal(box, a), p1 = ToLocal(box, b);
    // A crossing is settled exactly here, because the search below would only come close to 0 and
    // a capsule of radius 0 needs a true 0.
    if (SegmentHitsLocalBox(p0, p1, box.HalfExtents))
        return 0;
    // The distance along the segment is convex: golden-section search.
    auto f = [&](float t) { return DistanceSqLocalBox(Vector3::Lerp(p0, p1, t), box.HalfExtents); };
    constexpr float Ratio = 0.6180339887f;
    float lo = 0, hi = 1;
    float x1 = hi - Ratio * (hi - lo), x2 = lo + Ratio * (hi - lo);
    float f1 = f(x1), f2 = f(x2);
    // Each round keeps about 0.618 of the interval and reuses one of the two samples, since Ratio
    // squared equals 1 - Ratio. After 48 rounds the interval is about 1e-10 wide, finer than a
    // float resolves near 1.
    for (int i = 0; i < 48; ++i) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - Ratio * (hi - lo);
            f1 = f(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + Ratio * (hi - lo);
            f2 = f(x2);
        }
    }
    // The search only closes in on the ends, so both are sampled outright for segments whose
    // nearest point is an endpoint.
    return std::min({f1, f2, f(0), f(1)});
}

// Separating-axis test: the boxes are apart if their projections leave a gap on one of 15 axes,
// namely three face normals of each box and nine cross products of their edges. The first gap ends
// the test; no gap means they touch or intersect.
bool BoxesOverlap(const Shape& a, const Shape& b) {
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = Vector3::Dot(a.Axes[i], b.Axes[j]);
            // When two edges are nearly parallel their cross product is almost zero and both sides
            // of the later comparison are rounding noise. The small addition keeps that noise from
            // passing for a gap.
            absR[i][j] = std::fabs(r[i][j]) + 1e-6f;
        }
    Vector3 tw = b.A - a.A;
    float t[3] = {Vector3::Dot(tw, a.Axes[0]), Vector3::Dot(tw, a.Axes[1]), Vector3::Dot(tw, a.Axes[2])};
    float ea[3] = {a.HalfExtents.x, a.HalfExtents.y, a.HalfExtents.z};
    float eb[3] = {b.HalfExtents.x, b.HalfExtents.y, b.HalfExtents.z};
    for (int i = 0; i < 3; ++i) {
        float ra = ea[i], rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::fabs(t[i]) > ra + rb)
            return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j], rb = eb[j];
        // t is held in a's axes, so column j of r turns it into the centre offset along b's axis
        // j.
        if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + rb)
            return false;
    }
    // Cross products of edge directions: axis a_i x b_j.
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The cross product is perpendicular to both of its edges, so each box contributes
            // only its other two extents. For i = 0 and j = 0, ra is ea[1] * absR[2][0] + ea[2] *
            // absR[1][0].
            float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            float dist = std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
            if (dist > ra + rb)
                return false;
        }
    }
    return true;
}

// Solves t*t + 2*b*t + cc = 0, which holds only for a unit direction. From 5 units before the
// centre of a sphere of radius 1, b = -5 and cc = 24, so disc = 1 and the hit is at 4.
std::optional<float> RaySphere(Vector3 o, Vector3 d, Vector3 c, float radius) {
    Vector3 m = o - c;
    float b = Vector3::Dot(m, d);
    float cc = Vector3::Dot(m, m) - radius * radius;
    if (cc <= 0)
        return 0.0f;
    // The start is outside by now, so a ray heading away from the centre cannot come back to the
    // sphere.
    if (b > 0)
        return std::nullopt;
    float disc = b * b - cc;
    if (disc < 0)
        return std::nullopt;
    return std::max(0.0f, -b - std::sqrt(disc));
}

// The surface is a cylinder side plus a sphere at each end, and the nearest entry among the three
// is the answer. A start inside returns 0 first, so the parts below can assume an outside start.
std::optional<float> RayCapsule(Vector3 o, Vector3 d, Vector3 a, Vector3 b, float radius) {
    if (DistanceSqPointSegment(o, a, b) <= radius * radius)
        return 0.0f;
    std::optional<float> best;
    auto consider = [&](std::optional<float> t) {
        if (t && (!best || *t < *best))
            best = t;
    };
    Vector3 ab = b - a;
    float abab = Vector3::Dot(ab, ab);
    if (abab > Epsilon) {
        Vector3 ao = o - a;
        // Removing the share along the axis from the offset and the direction leaves a flat
        // ray-against-circle problem, whose quadratic has qa, qb and qc as coefficients.
        Vector3 m = ao - ab * (Vector3::Dot(ao, ab) / abab);
        Vector3 n = d - ab * (Vector3::Dot(d, ab) / abab);
        float qa = Vector3::Dot(n, n), qb = 2 * Vector3::Dot(m, n), qc = Vector3::Dot(m, m) - radius * radius;
        // A ray running along the axis has almost no sideways part; it can enter only through an
        // end sphere, and dividing by qa would be meaningless.
        if (qa > Epsilon) {
            float disc = qb * qb - 4 * qa * qc;
            if (disc >= 0) {
                float t = (-qb - std::sqrt(disc)) / (2 * qa);
                if (t >= 0) {
                    float s = Vector3::Dot(ao + d * t, ab) / abab;
                    // Past either end the cylinder is not part of the capsule, so such an entry is
                    // dropped and the end spheres decide.
                    if (s >= 0 && s <= 1)
                        consider(t);
                }
            }
        }
    }
    consider(RaySphere(o, d, a, radius));
    consider(RaySphere(o, d, b, radius));
    return best;
}

// Finds where the ray enters the box with its edges and corners rounded by radius. It first enters
// the plain box grown by radius, then looks at which faces the entry point lies beyond to choose
// between a flat face, an edge or a corner.
std::optional<float> RayRoundedBox(const Shape& box, Vector3 origin, Vector3 direction, float radius) {
    Vector3 o = ToLocal(box, origin), d = ToLocalDirection(box, direction);
    Vector3 h = box.HalfExtents;
    if (DistanceSqLocalBox(o, h) <= radius * radius)
        return 0.0f;
    // The box grown by the radius on every side, then the rounded edges and corners.
    float tmin = 0, tmax = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        float oi = Component(o, i), di = Component(d, i), e = Component(h, i) + radius;
        if (std::fabs(di) < Epsilon) {
            if (oi < -e || oi > e)
                return std::nullopt;
            continue;
        }
        float t1 = (-e - oi) / di, t2 = (e - oi) / di;
        if (t1 > t2)
            std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax)
            return std::nullopt;
    }
    Vector3 p = o + d * tmin;
    int outside = 0, count = 0;
    Vector3 corner{};
    for (int i = 0; i < 3; ++i) {
        float v = Component(p, i), e = Component(h, i);
        // Marks the axes on which the entry point lies beyond the original box. On those axes
        // corner takes the nearer face's coordinate; on the others it stays 0.
        float side = v < -e ? -1.0f : (v > e ? 1.0f : 0.0f);
        if (side != 0) {
            outside |= 1 << i;
            ++count;
        }
        SetComponent(corner, i, side * e);
    }
    // Over a flat face the grown and the rounded box coincide, so tmin is already exact. The count
    // can be 0 when radius is 0 and the entry lies on the box itself.
    if (count <= 1)
        return tmin; // a face
    if (count == 2) {
        // The two set bits name the axes beyond the box and the remaining axis is the edge's
        // direction: 3 is x and y, leaving z; 5 is x and z, leaving y; 6 leaves x.
        int free = outside == 3 ? 2 : (outside == 5 ? 1 : 0);
        Vector3 e0 = corner, e1 = corner;
        SetComponent(e0, free, -Component(h, free));
        SetComponent(e1, free, Component(h, free));
        return RayCapsule(o, d, e0, e1, radius);
    }
    std::optional<float> best;
    // The ray may slip past the rounded corner and still meet one of the three edges that join
    // there, so each edge is tried as a capsule, whose end sphere also covers the corner.
    for (int i = 0; i < 3; ++i) {
        Vector3 other = corner;
        SetComponent(other, i, -Component(corner, i));
        if (auto t = RayCapsule(o, d, corner, other, radius); t && (!best || *t < *best))
            best = t;
    }
    return best;
}

} // namespace

Shape Shape::Sphere(Vector3 centre, float radius) {
    Shape s;
    s.Kind = ShapeKind::Sphere;
    // Equal ends make a sphere a capsule of zero length, which lets ClosestPoint share one branch
    // for both.
    s.A = s.B = centre;
    s.Radius = radius;
    return s;
}

Shape Shape::Capsule(Vector3 a, Vector3 b, float radius) {
    Shape s;
    s.Kind = ShapeKind::Capsule;
    s.A = a;
    s.B = b;
    s.Radius = radius;
    return s;
}

Shape Shape::Box(Vector3 centre, const Vector3 (&axes)[3], Vector3 halfExtents) {
    Shape s;
    s.Kind = ShapeKind::Box;
    s.A = s.B = centre;
    for (int i = 0; i < 3; ++i)
        s.Axes[i] = axes[i];
    s.HalfExtents = halfExtents;
    return s;
}

Aabb Shape::Bounds() const {
    switch (Kind) {
    case ShapeKind::Sphere: {
        Vector3 r{Radius, Radius, Radius};
        return {A - r, A + r};
    }
    case ShapeKind::Capsule: {
        Vector3 r{Radius, Radius, Radius};
        Vector3 lo{std::min(A.x, B.x), std::min(A.y, B.y), std::min(A.z, B.z)};
        Vector3 hi{std::max(A.x, B.x), std::max(A.y, B.y), std::max(A.z, B.z)};
        return {lo - r, hi + r};
    }
    case ShapeKind::Box: {
        // Each box axis adds the size of its components times its half extent. A cube of half
        // extent 0.5 turned 45 degrees about y reaches about 0.354 + 0.354 = 0.707 on x.
        Vector3 e{};
        for (int i = 0; i < 3; ++i) {
            float h = Component(HalfExtents, i);
            e += Vector3{std::fabs(Axes[i].x), std::fabs(Axes[i].y), std::fabs(Axes[i].z)} * h;
        }
        return {A - e, A + e};
    }
    }
    return {A, A};
}

float DistanceSqPointSegment(Vector3 p, Vector3 a, Vector3 b) {
    Vector3 ab = b - a;
    float len = Vector3::Dot(ab, ab);
    // The clamp holds the projection between the ends. A segment shrunk to a point uses a itself,
    // which avoids dividing by zero.
    float t = len > Epsilon ? std::clamp(Vector3::Dot(p - a, ab) / len, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).SqrMagnitude();
}

// s and t are the positions, from 0 to 1, of the nearest points on the first and second segment.
// Segments of almost no length are treated as points, which keeps a and e out of the divisions.
float DistanceSqSegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2) {
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = Vector3::Dot(d1, d1), e = Vector3::Dot(d2, d2), f = Vector3::Dot(d2, r);
    float s = 0, t = 0;
    if (a <= Epsilon && e <= Epsilon)
        return r.SqrMagnitude();
    if (a <= Epsilon) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e <= Epsilon) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = Vector3::Dot(d1, d2);
            float denom = a * e - b * b;
            // Parallel segments have no single nearest pair, so s starts at 0 and t is fitted to
            // it.
            s = denom > Epsilon ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Pushing t back to an end moves the nearest point on the other segment too, so s is
            // worked out again for that end.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).SqrMagnitude();
}

bool Overlaps(const Shape& a, const Shape& b) {
    // Ordering the pair by kind means each mixed pair is handled once below, with the box as b.
    // The swap happens at most once, since swapped kinds are in order.
    if (static_cast<int>(a.Kind) > static_cast<int>(b.Kind))
        return Overlaps(b, a);
    const float rr = a.Radius + b.Radius;
    switch (a.Kind) {
    case ShapeKind::Sphere:
        switch (b.Kind) {
        case ShapeKind::Sphere:
            return (a.A - b.A).SqrMagnitude() <= rr * rr;
        case ShapeKind::Capsule:
            return DistanceSqPointSegment(a.A, b.A, b.B) <= rr * rr;
        case ShapeKind::Box:
            return DistanceSqLocalBox(ToLocal(b, a.A), b.HalfExtents) <= a.Radius * a.Radius;
        }
        break;
    case ShapeKind::Capsule:
        if (b.Kind == ShapeKind::Capsule)
            return DistanceSqSegmentSegment(a.A, a.B, b.A, b.B) <= rr * rr;
        return DistanceSqSegmentBox(b, a.A, a.B) <= a.Radius * a.Radius;
    case ShapeKind::Box:
        return BoxesOverlap(a, b);
    }
    return false;
}

Ball BoundingBall(const Shape& shape) {
    switch (shape.Kind) {
    case ShapeKind::Sphere:
        return {shape.A, shape.Radius};
    case ShapeKind::Capsule:
        return {(shape.A + shape.B) * 0.5f, Vector3::Distance(shape.A, shape.B) * 0.5f + shape.Radius};
    case ShapeKind::Box:
        // The farthest points of a box are its corners, at half the diagonal: half extents 1, 2
        // and 2 reach 3.
        return {shape.A, shape.HalfExtents.Magnitude()};
    }
    return {shape.A, 0};
}

bool PassesClear(const Ball& ball, Vector3 origin, Vector3 direction, float radius) {
    const float reach = ball.Reach + radius;
    const Vector3 m = origin - ball.Centre;
    const float mm = Vector3::Dot(m, m), rr = reach * reach, dd = Vector3::Dot(direction, direction);
    const float b = Vector3::Dot(m, direction);
    // Rounding error grows with the squared lengths involved, so the margin grows with them
    // instead of being fixed.
    const float slack = 1e-4f * (mm + rr) + 1e-6f;
    // Written as a negation so that a NaN also lands here and leaves the decision to the exact
    // test.
    if (!(mm - rr > slack))
        return false; // starts inside or near the ball
    if (b > 0)
        return true; // outside and moving away
    // Closest approach of the line, squared and times dd, against the ball's.
    return (mm * dd - b * b) - rr * dd > slack * dd;
}

std::optional<float> SphereCast(const Shape& shape, Vector3 origin, Vector3 direction, float radius,
                                float maxDistance) {
    if (PassesClear(BoundingBall(shape), origin, direction, radius))
        return std::nullopt;
    std::optional<float> t;
    switch (shape.Kind) {
    case ShapeKind::Sphere:
        t = RaySphere(origin, direction, shape.A, shape.Radius + radius);
        break;
    case ShapeKind::Capsule:
        t = RayCapsule(origin, direction, shape.A, shape.B, shape.Radius + radius);
        break;
    case ShapeKind::Box:
        t = RayRoundedBox(shape, origin, direction, radius);
        break;
    }
    // The limit is applied to the finished distance, so a contact exactly at maxDistance still
    // counts.
    if (t && *t > maxDistance)
        return std::nullopt;
    return t;
}

Vector3 ClosestPoint(const Shape& shape, Vector3 p) {
    switch (shape.Kind) {
    case ShapeKind::Sphere:
    case ShapeKind::Capsule: {
        Vector3 ab = shape.B - shape.A;
        float len = Vector3::Dot(ab, ab);
        float t = len > Epsilon ? std::clamp(Vector3::Dot(p - shape.A, ab) / len, 0.0f, 1.0f) : 0.0f;
        Vector3 core = shape.A + ab * t;
        Vector3 offset = p - core;
        float dist = offset.Magnitude();
        // An inside point is its own nearest point; returning here also avoids dividing by a zero
        // distance.
        if (dist <= shape.Radius)
            return p;
        // Shortens the offset to the radius: with radius 1 and a point 4 away, the factor is 0.25.
        return core + offset * (shape.Radius / dist);
    }
    case ShapeKind::Box: {
        Vector3 local = ToLocal(shape, p);
        Vector3 h = shape.HalfExtents;
        // Each axis is independent in the box's own frame, so clamping them one by one gives the
        // nearest point and leaves an inside point where it is.
        local = {std::clamp(local.x, -h.x, h.x), std::clamp(local.y, -h.y, h.y),
                 std::clamp(local.z, -h.z, h.z)};
        return ToWorld(shape, local);
    }
    }
    return p;
}

} // namespace engine::geometry

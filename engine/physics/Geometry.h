// World-space collider shapes and the tests the physics world runs on them: overlap, sphere sweep,
// closest point. Pure functions of their arguments.
#pragma once

#include "engine/math/Vector.h"

#include <optional>

namespace engine::geometry {

struct Aabb {
    Vector3 Min, Max;
    constexpr bool Overlaps(const Aabb& o) const {
        return Min.x <= o.Max.x && o.Min.x <= Max.x && Min.y <= o.Max.y && o.Min.y <= Max.y &&
               Min.z <= o.Max.z && o.Min.z <= Max.z;
    }
};

enum class ShapeKind { Sphere, Capsule, Box };

/// A sphere (centre A, Radius), a capsule (segment A-B swept by Radius) or an oriented box (centre A,
/// unit Axes, HalfExtents).
struct Shape {
    ShapeKind Kind = ShapeKind::Sphere;
    Vector3 A{};
    Vector3 B{};
    float Radius = 0;
    Vector3 Axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    Vector3 HalfExtents{};

    static Shape Sphere(Vector3 centre, float radius);
    static Shape Capsule(Vector3 a, Vector3 b, float radius);
    static Shape Box(Vector3 centre, const Vector3 (&axes)[3], Vector3 halfExtents);

    Aabb Bounds() const;
};

/// True when the two shapes touch or intersect.
bool Overlaps(const Shape& a, const Shape& b);

/// A ball around a shape.
struct Ball {
    Vector3 Centre{};
    float Reach = 0;
};
/// The ball around `shape` that casts test first.
Ball BoundingBall(const Shape& shape);
/// True when a sphere of `radius` swept along the whole line through `origin` stays well clear of `ball`,
/// so it cannot touch anything inside it: a quick test before an exact one. Its margin is far wider than
/// the rounding of either test, so it never drops a hit the exact test would find.
bool PassesClear(const Ball& ball, Vector3 origin, Vector3 direction, float radius);

/// Sweeps a sphere of `radius` from `origin` along the unit `direction`: the travelled distance at first
/// contact, 0 when it overlaps at the start, nothing when it misses within `maxDistance`.
std::optional<float> SphereCast(const Shape& shape, Vector3 origin, Vector3 direction, float radius,
                                float maxDistance);

/// The point of the shape (surface or inside) nearest to `p`.
Vector3 ClosestPoint(const Shape& shape, Vector3 p);

/// Squared distance from `p` to the segment a-b.
float DistanceSqPointSegment(Vector3 p, Vector3 a, Vector3 b);
/// Squared distance between the segments p1-q1 and p2-q2.
float DistanceSqSegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2);

} // namespace engine::geometry

/*
 * Turns the collider's local centre and radius into a world-space sphere.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

geometry::Shape SphereCollider::WorldShape() const {
    const Transform& t = GetTransform();
    Vector3 s = t.LossyScale();
    // Absolute values make mirrored axes count by size: scale (1, -3, 2) gives 3.
    float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return geometry::Shape::Sphere(t.TransformPoint(Center), std::fabs(Radius) * scale);
}

} // namespace engine

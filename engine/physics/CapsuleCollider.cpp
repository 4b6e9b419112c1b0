/*
 * Turns the capsule's fields and its object's transform into a world-space segment and radius, and
 * gives the axis values their serialized names.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

geometry::Shape CapsuleCollider::WorldShape() const {
    const Transform& t = GetTransform();
    Vector3 s = t.LossyScale();
    const float scale[3] = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    const int axis = static_cast<int>(Direction);
    const float radiusScale = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float radius = std::fabs(Radius) * radiusScale;
    // Height includes both caps, so the radius comes off the half: Height 2 and Radius 0.5 at
    // scale 1 leave 0.5. Anything shorter than the diameter clamps to 0 and becomes a sphere.
    const float half = std::max(0.0f, std::fabs(Height) * scale[axis] / 2 - radius);
    Vector3 local = axis == 0 ? Vector3::Right() : (axis == 1 ? Vector3::Up() : Vector3::Forward());
    Vector3 dir = t.Rotation() * local;
    Vector3 centre = t.TransformPoint(Center);
    return geometry::Shape::Capsule(centre - dir * half, centre + dir * half, radius);
}

std::span<const EnumName> EnumNames(CapsuleAxis) {
    static const EnumName names[] = {{"X", 0}, {"Y", 1}, {"Z", 2}};
    return names;
}

} // namespace engine

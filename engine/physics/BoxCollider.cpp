/*
 * Builds the collider's oriented world-space box afresh from its transform at each call.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Transform.h"

#include <cmath>

namespace engine {

geometry::Shape BoxCollider::WorldShape() const {
    const Transform& t = GetTransform();
    Quaternion r = t.Rotation();
    Vector3 s = t.LossyScale();
    const Vector3 axes[3] = {r * Vector3::Right(), r * Vector3::Up(), r * Vector3::Forward()};
    // The absolute value keeps half extents from going negative under a mirroring scale: size 2 at
    // scale -3 gives 3.
    Vector3 half{std::fabs(Size.x * s.x) / 2, std::fabs(Size.y * s.y) / 2, std::fabs(Size.z * s.z) / 2};
    return geometry::Shape::Box(t.TransformPoint(Center), axes, half);
}

} // namespace engine

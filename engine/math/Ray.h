// A half-line: an origin and a unit direction.
#pragma once

#include "engine/math/Vector.h"

namespace engine {

struct Ray {
    Vector3 Origin{};
    Vector3 Direction = Vector3::Forward();

    constexpr Ray() = default;
    /// The direction is normalised.
    Ray(Vector3 origin, Vector3 direction) : Origin(origin), Direction(direction.Normalized()) {}
    /// The point `distance` units along the ray.
    constexpr Vector3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

} // namespace engine

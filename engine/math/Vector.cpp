/*
 * Implements the vector operations that must guard a division by length.
 */
#include "engine/math/Vector.h"

namespace engine {

Vector2 Vector2::Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? *this / m : Zero();
}

Vector3 Vector3::Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? *this / m : Zero();
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 delta = target - current;
    float distance = delta.Magnitude();
    // The zero test matters when `maxDelta` is negative, where the first comparison would let a
    // zero distance reach the division.
    if (distance <= maxDelta || distance == 0.0f)
        return target;
    return current + delta / distance * maxDelta;
}

} // namespace engine

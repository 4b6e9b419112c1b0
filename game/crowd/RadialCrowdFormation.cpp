#include "game/crowd/RadialCrowdFormation.h"

#include <cmath>
#include <limits>
#include <numbers>

using engine::Vector3;

namespace {

// _amount / _rings in single precision, rounded up; 0 when that is not positive. Rings of 0 give an infinite
// or undefined quotient and a count that no int holds: it saturates instead of overflowing (no ring is
// walked then anyway).
int AmountPerRing(int amount, int rings) {
    const float perRing = std::ceil(static_cast<float>(amount) / static_cast<float>(rings));
    if (!(perRing > 0))
        return 0;
    if (perRing >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(perRing);
}

} // namespace

engine::Generator<Vector3> RadialCrowdFormation::EvaluatePoints() {
    return Points(engine::Ref<const RadialCrowdFormation>(this));
}

// The fields are read again after every yield, through the handle: `f` is never used across a yield.
engine::Generator<Vector3> RadialCrowdFormation::Points(engine::Ref<const RadialCrowdFormation> self) {
    const RadialCrowdFormation* f = self.Get();
    if (f == nullptr)
        co_return;
    const int amountPerRing = AmountPerRing(f->_amount, f->_rings);
    // No point on a ring means none on any: the count is fixed for the pass.
    if (amountPerRing <= 0)
        co_return;
    constexpr float Pi = std::numbers::pi_v<float>;
    float ringOffsetSum = 0;
    for (int i = 0; i < f->_rings; ++i) {
        for (int j = 0; j < amountPerRing; ++j) {
            float angle =
                static_cast<float>(j) * Pi * (2 * f->_rotations) / static_cast<float>(amountPerRing);
            if (i % 2 != 0)
                angle += f->_nthOffset;
            const float r = (f->_radius + ringOffsetSum) + f->_radiusGrowthMultiplier * static_cast<float>(j);
            const float c = std::cos(angle) * r;
            const float s = std::sin(angle) * r;
            const Vector3 n = f->GetNoise(Vector3(c, 0, s));
            co_yield Vector3(f->Spread * (n.x + c), 0, f->Spread * (n.z + s));
            f = self.Get();
            if (f == nullptr)
                co_return;
        }
        ringOffsetSum += f->_ringOffset;
    }
}

// A formation on rings: _amount points shared out over _rings rings (each ring gets the same count, rounded
// up), the angle turning from +x towards +z.
#pragma once

#include "engine/core/Object.h"
#include "game/crowd/BaseCrowdFormation.h"

class RadialCrowdFormation : public BaseCrowdFormation {
public:
    engine::Generator<engine::Vector3> EvaluatePoints() override;

    void SetAmount(int newAmount) { _amount = newAmount; }
    void SetRings(int newRings) { _rings = newRings; }
    void SetRingsOffset(float newRingsOffset) { _ringOffset = newRingsOffset; }

    /// The editor fields, in declaration order.
    template <class Visitor>
    void Reflect(Visitor& v) {
        BaseCrowdFormation::Reflect(v);
        v("_amount", _amount);
        v("_radius", _radius);
        v("_radiusGrowthMultiplier", _radiusGrowthMultiplier);
        v("_rotations", _rotations);
        v("_rings", _rings);
        v("_ringOffset", _ringOffset);
        v("_nthOffset", _nthOffset);
    }

private:
    static engine::Generator<engine::Vector3> Points(engine::Ref<const RadialCrowdFormation> self);

    /// Points asked for, shared out over the rings.
    int _amount = 10;
    /// Radius of the first ring.
    float _radius = 1;
    /// Radius added per point along a ring (non-zero makes a spiral).
    float _radiusGrowthMultiplier = 0;
    /// Turns covered by the points of one ring (1 is a full circle).
    float _rotations = 1;
    int _rings = 1;
    /// Radius added from one ring to the next.
    float _ringOffset = 1;
    /// Angle shift, in radians, of every odd ring.
    float _nthOffset = 0;
};

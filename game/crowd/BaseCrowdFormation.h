// An editor tool for laying out groups of customers: a formation computes an ordered list of points, offsets
// from its object along the world axes, each displaced by 2D Perlin noise and scaled by a common spread.
// Nothing in the game calls it at run time; FormationRenderer previews it.
#pragma once

#include "engine/async/Generator.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class BaseCrowdFormation : public engine::Component {
public:
    /// A new lazy pass over the points: each one is computed when the caller steps to it, from the field
    /// values of that moment. Stepping ends once this formation is destroyed; the pass cannot be rewound.
    virtual engine::Generator<engine::Vector3> EvaluatePoints() = 0;

    /// (n, 0, n), n being the 2D Perlin noise at (pos.x * _noise, pos.z * _noise).
    engine::Vector3 GetNoise(engine::Vector3 pos) const;

    /// The editor fields, in declaration order.
    template <class Visitor>
    void Reflect(Visitor& v) {
        v("_noise", _noise); // an editor slider from 0 to 1
        v("Spread", Spread);
    }

protected:
    BaseCrowdFormation() = default;

    /// Frequency of the noise displacement.
    float _noise = 0;
    /// Scale applied to every point, noise included.
    float Spread = 1;
};

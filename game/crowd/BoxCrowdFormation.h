// A formation on a box grid of _unitWidth x _unitDepth cells, column by column along x, each column from
// z = 0 up. The grid's centre lies half a cell from the object towards -x and -z.
#pragma once

#include "engine/core/Object.h"
#include "game/crowd/BaseCrowdFormation.h"

class BoxCrowdFormation : public BaseCrowdFormation {
public:
    engine::Generator<engine::Vector3> EvaluatePoints() override;

    /// The editor fields, in declaration order.
    template <class Visitor>
    void Reflect(Visitor& v) {
        BaseCrowdFormation::Reflect(v);
        v("_unitWidth", _unitWidth);
        v("_unitDepth", _unitDepth);
        v("_hollow", _hollow);
        v("_nthOffset", _nthOffset);
    }

private:
    static engine::Generator<engine::Vector3> Points(engine::Ref<const BoxCrowdFormation> self);

    /// Cells along x and along z.
    int _unitWidth = 5;
    int _unitDepth = 5;
    /// Keep only the cells on the grid's border.
    bool _hollow = false;
    /// Shift along x of every odd row (odd z).
    float _nthOffset = 0;
};

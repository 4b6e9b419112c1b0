#include "game/crowd/BoxCrowdFormation.h"

using engine::Vector3;

engine::Generator<Vector3> BoxCrowdFormation::EvaluatePoints() {
    return Points(engine::Ref<const BoxCrowdFormation>(this));
}

// The fields are read again after every yield, through the handle: `f` is never used across a yield.
engine::Generator<Vector3> BoxCrowdFormation::Points(engine::Ref<const BoxCrowdFormation> self) {
    const BoxCrowdFormation* f = self.Get();
    if (f == nullptr)
        co_return;
    const Vector3 mid(static_cast<float>(f->_unitWidth) * 0.5f, 0, static_cast<float>(f->_unitDepth) * 0.5f);
    for (int x = 0; x < f->_unitWidth; ++x) {
        // No row in this column means none in the next either: nothing can change before the next yield.
        if (f->_unitDepth <= 0)
            co_return;
        for (int z = 0; z < f->_unitDepth; ++z) {
            if (f->_hollow && x != 0 && x != f->_unitWidth - 1 && z != 0 && z != f->_unitDepth - 1)
                continue;
            const float o = z % 2 != 0 ? f->_nthOffset : 0.0f;
            const Vector3 p((static_cast<float>(x) + o) - mid.x, 0, static_cast<float>(z) - mid.z);
            const Vector3 n = f->GetNoise(p);
            co_yield Vector3((p.x + n.x) * f->Spread, 0, (p.z + n.z) * f->Spread);
            f = self.Get();
            if (f == nullptr)
                co_return;
        }
    }
}

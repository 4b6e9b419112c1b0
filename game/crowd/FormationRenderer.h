// Previews the formation on its object in the scene preview: a solid cube standing on every point. Draws
// nothing while the game plays.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Gizmos.h"
#include "game/crowd/BaseCrowdFormation.h"

class FormationRenderer : public engine::Component, public engine::GizmoDrawer {
public:
    /// The formation to preview. When none is set, or it was destroyed, the first formation on this
    /// renderer's object is looked up and kept; nullptr when there is none.
    ::BaseCrowdFormation* BaseCrowdFormation();
    void SetBaseCrowdFormation(::BaseCrowdFormation* formation) { _baseCrowdFormation = formation; }

    void OnDrawGizmos() override;

    /// The editor fields, in declaration order.
    template <class Visitor>
    void Reflect(Visitor& v) {
        v("_unitGizmoSize", _unitGizmoSize);
        v("_gizmoColor", _gizmoColor);
    }

private:
    engine::Ref<::BaseCrowdFormation> _baseCrowdFormation;
    /// Size of each preview cube.
    engine::Vector3 _unitGizmoSize;
    engine::Color _gizmoColor = engine::Color::Clear();
};

/*
 * Resolves the formation, then draws one cube for each point its generator yields, taking the
 * points as offsets from this object's position.
 */
#include "game/crowd/FormationRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

using engine::Vector3;

::BaseCrowdFormation* FormationRenderer::BaseCrowdFormation() {
    if (!_baseCrowdFormation)
        _baseCrowdFormation = GetComponent<::BaseCrowdFormation>();
    return _baseCrowdFormation.Get();
}

void FormationRenderer::OnDrawGizmos() {
    ::BaseCrowdFormation* formation = BaseCrowdFormation();
    if (formation == nullptr)
        return;
    if (engine::Application::IsPlaying())
        return;
    engine::Gizmos::SetColor(_gizmoColor);
    // Offsets along the world axes: the object's rotation and scale are not applied.
    const Vector3 origin = GetTransform().Position();
    // Half the cube's height puts its base on the point instead of its centre: a height of 2 lifts
    // it by 1.
    const Vector3 lift(0, _unitGizmoSize.y * 0.5f, 0);
    for (const Vector3& p : formation->EvaluatePoints())
        engine::Gizmos::DrawCube(origin + p + lift, _unitGizmoSize);
}

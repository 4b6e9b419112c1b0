/*
 * Collects the renderers first, then disables those components and not their objects, which
 * therefore stay active.
 */
#include "game/crowd/Obstacles.h"

#include "engine/core/GameObject.h"

void Obstacles::Awake() {
    _meshRenderers.clear();
    for (engine::MeshRenderer* renderer : GetGameObject().GetComponentsInChildren<engine::MeshRenderer>())
        _meshRenderers.emplace_back(renderer);
    for (const auto& renderer : _meshRenderers)
        renderer->SetEnabled(false);
}

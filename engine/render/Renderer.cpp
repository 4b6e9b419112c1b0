/*
 * Lists the renderer with the RenderSystem while it is enabled, and resolves its material and draw
 * colour.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine {

Material& Renderer::GetMaterial() {
    // Without a material, a new one named "Default" is made and owned. Later calls return the same
    // copy until SetMaterial clears the flag.
    if (!_ownsMaterial || !_material) {
        auto copy =
            _material ? std::make_shared<Material>(*_material) : std::make_shared<Material>("Default");
        // The copy keeps the asset name of the reference it replaces.
        _material = AssetRef<Material>(std::move(copy), _material.Name());
        _ownsMaterial = true;
    }
    return *_material;
}

engine::Color Renderer::DrawColor() const {
    return _material ? _material->GetColor() : engine::Color::White();
}

void Renderer::OnEnable() {
    Engine::Current().GetSystem<RenderSystem>().Register(*this);
}

void Renderer::OnDisable() {
    Engine::Current().GetSystem<RenderSystem>().Unregister(*this);
}

} // namespace engine

// Base of everything drawn in the 3D world: an enabled flag (the component's own) and a material.
//
// Enabled renderers of active objects are listed by the RenderSystem; the window draws them.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/serialization/AssetRef.h"

#include <memory>

namespace engine {

class Renderer : public Component {
public:
    /// The material as assigned (shared with other renderers); may be null.
    const std::shared_ptr<Material>& SharedMaterial() const { return _material.Shared(); }
    /// Assigns a material (shared, not copied). Null draws in white.
    void SetMaterial(std::shared_ptr<Material> material) {
        _material = AssetRef<Material>(std::move(material), {});
        _ownsMaterial = false;
    }
    /// This renderer's own material: the first call replaces a shared material with a private copy, so that
    /// changing it touches no other renderer.
    Material& GetMaterial();
    /// The colour this renderer is drawn in: its material's (white without one).
    virtual engine::Color DrawColor() const;

    void Reflect(FieldVisitor& v) { v("Material", _material); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    AssetRef<Material> _material;
    bool _ownsMaterial = false;
};

} // namespace engine

// A flat sprite in the world (a unit quad in the object's x-y plane), tinted by its colour times its
// material's colour.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

#include <memory>

namespace engine {

class SpriteRenderer : public Renderer {
public:
    const std::shared_ptr<const engine::Sprite>& GetSprite() const { return _sprite.Shared(); }
    void SetSprite(std::shared_ptr<const engine::Sprite> sprite) { _sprite = {std::move(sprite), {}}; }
    engine::Color GetColor() const { return _color; }
    void SetColor(engine::Color color) { _color = color; }

    engine::Color DrawColor() const override;

    void Reflect(FieldVisitor& v) {
        Renderer::Reflect(v);
        v("Sprite", _sprite);
        v("Color", _color);
    }

private:
    AssetRef<const engine::Sprite> _sprite;
    engine::Color _color = engine::Color::White();
};

} // namespace engine

// A UI rectangle filled with a sprite tinted by its colour, or with the plain colour when it has no sprite.
#pragma once

#include "engine/render/Sprite.h"
#include "engine/serialization/AssetRef.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace engine {

class Image : public Graphic {
public:
    Image() : Graphic(true) {}

    const std::shared_ptr<const engine::Sprite>& GetSprite() const { return _sprite.Shared(); }
    void SetSprite(std::shared_ptr<const engine::Sprite> sprite) { _sprite = {std::move(sprite), {}}; }

    void Reflect(FieldVisitor& v) {
        Graphic::Reflect(v);
        v("Sprite", _sprite);
    }

private:
    AssetRef<const engine::Sprite> _sprite;
};

} // namespace engine

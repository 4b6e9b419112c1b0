// Textures of sprites: PNG files under the content folder, loaded once with stb_image.
#pragma once

#include "app/GlObjects.h"
#include "engine/render/Sprite.h"

#include <map>
#include <string>

namespace app {

class SpriteTextures {
public:
    explicit SpriteTextures(std::string contentDir) : _contentDir(std::move(contentDir)) {}

    /// The texture of `sprite`, or 0 for a plain colour (no sprite, no path, or a file that will not load,
    /// which is logged once with its path).
    GLuint Get(const engine::Sprite* sprite);

private:
    std::string _contentDir;
    std::map<std::string, GlTexture> _textures; // by path; a failed load keeps an empty handle
};

} // namespace app

/*
 * Looks up a sprite's texture by path, and on the first request loads the file, uploads it with
 * mipmaps and caches the result.
 */
#include "app/SpriteTextures.h"

#include "engine/core/Log.h"

#include <stb_image.h>

#include <memory>

namespace app {

GLuint SpriteTextures::Get(const engine::Sprite* sprite) {
    if (sprite == nullptr || sprite->Path.empty())
        return 0;
    // Failed loads are found here too, so a missing file is neither read nor logged again.
    if (auto it = _textures.find(sprite->Path); it != _textures.end())
        return it->second.Name();

    // A path starting with '/' is used as it stands, others are joined to the content folder.
    const std::string file =
        sprite->Path.front() == '/' || _contentDir.empty() ? sprite->Path : _contentDir + "/" + sprite->Path;
    int width = 0, height = 0, channels = 0;
    stbi_set_flip_vertically_on_load(1); // GL's first row is the bottom
    // The final 4 asks for RGBA whatever the file holds, which matches the upload format below.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load(file.c_str(), &width, &height, &channels, 4),
                                                     stbi_image_free);
    GlTexture texture;
    if (!pixels) {
        engine::Log::Error("sprite " + sprite->Name + ": cannot load " + file + " (" + stbi_failure_reason() +
                           "); drawing a plain colour");
    } else {
        UncheckedDriverAllocations unchecked;
        texture = MakeTexture();
        glBindTexture(GL_TEXTURE_2D, texture.Name());
        // The decoded rows are tightly packed, and the text upload leaves this state at 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.get());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return _textures.emplace(sprite->Path, std::move(texture)).first->second.Name();
}

} // namespace app

/*
 * Multiplies tint and material colour per channel: alpha 0.5 and 0.5 give 0.25.
 */
#include "engine/render/SpriteRenderer.h"

namespace engine {

engine::Color SpriteRenderer::DrawColor() const {
    const engine::Color m = Renderer::DrawColor();
    return {_color.r * m.r, _color.g * m.g, _color.b * m.b, _color.a * m.a};
}

} // namespace engine

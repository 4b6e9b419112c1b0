/*
 * Begin must run before the blend, because it is what captures _original for a fresh flash.
 */
#include "engine/feedback/GraphicFlashEffect.h"

#include <algorithm>

namespace engine {

void GraphicFlashEffect::Play(const FeedbackContext& context) {
    Graphic& target = *Target;
    Begin(target);
    _flash = Color::Lerp(_original, FlashColor, std::clamp(context.Intensity, 0.0f, 1.0f));
    target.SetColor(_flash);
}

} // namespace engine

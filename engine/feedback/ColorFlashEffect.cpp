/*
 * Starts a flash by blending the original colour towards the flash colour; intensity 0.25 goes a
 * quarter of the way.
 */
#include "engine/feedback/ColorFlashEffect.h"

#include <algorithm>

namespace engine {

void ColorFlashEffect::Play(const FeedbackContext& context) {
    Renderer& target = *Target;
    Begin(target);
    _flash = Color::Lerp(_original, FlashColor, std::clamp(context.Intensity, 0.0f, 1.0f));
    target.GetMaterial().SetColor(_flash);
}

} // namespace engine

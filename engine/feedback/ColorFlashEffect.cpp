#include "engine/feedback/ColorFlashEffect.h"

#include <algorithm>

namespace engine {

void ColorFlashEffect::Play(const FeedbackContext& context) {
    Renderer& target = *Target;
    if (!_running || _target.Get() != &target) {
        Stop();
        _original = target.GetMaterial().GetColor();
    }
    _target = target;
    _flash = Color::Lerp(_original, FlashColor, std::clamp(context.Intensity, 0.0f, 1.0f));
    _elapsed = 0;
    _running = true;
    target.GetMaterial().SetColor(_flash);
}

bool ColorFlashEffect::Tick(float deltaTime) {
    if (!_running)
        return false;
    Renderer* target = _target.Get();
    if (target == nullptr) {
        _running = false;
        return false;
    }
    _elapsed += deltaTime;
    if (Duration <= 0 || _elapsed >= Duration) {
        Stop();
        return false;
    }
    target->GetMaterial().SetColor(Color::Lerp(_flash, _original, _elapsed / Duration));
    return true;
}

void ColorFlashEffect::Stop() {
    if (_running)
        if (Renderer* target = _target.Get())
            target->GetMaterial().SetColor(_original);
    _running = false;
}

} // namespace engine

#include "engine/feedback/ScalePunchEffect.h"

#include "engine/feedback/FeedbackPlayer.h"

#include <cmath>
#include <numbers>

namespace engine {

void ScalePunchEffect::Play(const FeedbackContext& context) {
    Transform& target = Target ? *Target : context.Player.GetTransform();
    // A punch that restarts keeps the scale it started from, so repeated plays do not creep.
    if (!_running || _target.Get() != &target) {
        Stop();
        _base = target.LocalScale();
    }
    _target = target;
    _amount = Punch * context.Intensity;
    _elapsed = 0;
    _running = true;
}

bool ScalePunchEffect::Tick(float deltaTime) {
    if (!_running)
        return false;
    Transform* target = _target.Get();
    if (target == nullptr) {
        _running = false;
        return false;
    }
    _elapsed += deltaTime;
    if (Duration <= 0 || _elapsed >= Duration) {
        Stop();
        return false;
    }
    const float t = _elapsed / Duration;
    const float swing =
        std::sin(t * std::numbers::pi_v<float> * 2 * static_cast<float>(std::max(Vibrato, 1)) / 2) * (1 - t);
    target->SetLocalScale(_base + _amount * swing);
    return true;
}

void ScalePunchEffect::Stop() {
    if (_running)
        if (Transform* target = _target.Get())
            target->SetLocalScale(_base);
    _running = false;
}

} // namespace engine

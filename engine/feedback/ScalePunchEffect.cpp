/*
 * Begin captures the base scale, and each Apply offsets that base, so swings never accumulate.
 */
#include "engine/feedback/ScalePunchEffect.h"

#include "engine/feedback/FeedbackPlayer.h"

#include <cmath>
#include <numbers>

namespace engine {

void ScalePunchEffect::Play(const FeedbackContext& context) {
    Begin(Target ? *Target : context.Player.GetTransform());
    _amount = Punch * context.Intensity;
}

void ScalePunchEffect::Apply(Transform& target, float t) {
    // Vibrato counts half waves: at 2, t 0.25 gives 0.75 and t 0.75 gives -0.25.
    const float swing =
        std::sin(t * std::numbers::pi_v<float> * 2 * static_cast<float>(std::max(Vibrato, 1)) / 2) * (1 - t);
    target.SetLocalScale(_base + _amount * swing);
}

} // namespace engine

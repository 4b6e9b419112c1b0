/*
 * Adds a damped swing to a transform's local scale and writes back the scale it began from when
 * the swing ends. Play records or restarts one entry per target in _swings, Tick ages the entries
 * and removes finished ones, and Stop restores and clears them all. Duration and Vibrato are read
 * live.
 */
#include "engine/feedback/ScalePunchEffect.h"

#include "engine/feedback/FeedbackPlayer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

void ScalePunchEffect::Play(const FeedbackContext& context) {
    Transform& target = Target ? *Target : context.Player.GetTransform();
    const Vector3 amount = Punch * context.Intensity;
    // A replay leaves Base alone, because the target's current scale is already mid-swing.
    for (Swing& swing : _swings)
        if (swing.Target.Get() == &target) {
            swing.Amount = amount;
            swing.Elapsed = 0;
            return;
        }
    _swings.push_back({Ref<Transform>(target), target.LocalScale(), amount, 0});
}

bool ScalePunchEffect::Tick(float deltaTime) {
    for (std::size_t i = 0; i < _swings.size();) {
        Swing& swing = _swings[i];
        Transform* target = swing.Target.Get();
        if (target == nullptr) {
            _swings.erase(_swings.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        swing.Elapsed += deltaTime;
        // Testing Duration first also keeps the division below away from zero.
        if (Duration <= 0 || swing.Elapsed >= Duration) {
            target->SetLocalScale(swing.Base);
            _swings.erase(_swings.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        Apply(swing, *target, swing.Elapsed / Duration);
        // Erasing moves the next swing into slot i, so only a kept swing advances the index.
        ++i;
    }
    return !_swings.empty();
}

void ScalePunchEffect::Stop() {
    for (const Swing& swing : _swings)
        if (Transform* target = swing.Target.Get())
            target->SetLocalScale(swing.Base);
    _swings.clear();
}

void ScalePunchEffect::Apply(const Swing& swing, Transform& target, float t) const {
    // With Vibrato 2 and t 0.25, sin(pi / 2) * 0.75 gives 0.75, so an Amount of 0.2 adds 0.15.
    const float wave =
        std::sin(t * std::numbers::pi_v<float> * 2 * static_cast<float>(std::max(Vibrato, 1)) / 2) * (1 - t);
    target.SetLocalScale(swing.Base + swing.Amount * wave);
}

} // namespace engine

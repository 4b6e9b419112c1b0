// Punches a transform's local scale: a damped swing around its scale at the start, back to it at the end.
#pragma once

#include "engine/core/Transform.h"
#include "engine/feedback/TimedEffect.h"

namespace engine {

class ScalePunchEffect : public TimedEffectOf<ScalePunchEffect, Transform> {
public:
    /// The transform; the player's own when unset.
    Ref<Transform> Target;
    /// The largest change of the scale, times the play's intensity.
    Vector3 Punch{0.2f, 0.2f, 0.2f};
    float Duration = 0.3f;
    /// Swings over the duration.
    std::int32_t Vibrato = 2;

    void Reflect(FieldVisitor& v) override {
        v("Target", Target);
        v("Punch", Punch);
        v("Duration", Duration);
        v("Vibrato", Vibrato);
    }
    void Play(const FeedbackContext& context) override;

private:
    friend class TimedEffectOf<ScalePunchEffect, Transform>;
    void Capture(Transform& target) { _base = target.LocalScale(); }
    void Apply(Transform& target, float t);
    void Restore(Transform& target) { target.SetLocalScale(_base); }

    Vector3 _base{};
    Vector3 _amount{};
};

} // namespace engine

// Punches a transform's local scale: a damped swing around its scale at the start, back to it at the end.
// A play on another target leaves the punches already running to finish, so several targets can swing at
// once; a replay on a running target starts its swing again from the scale it had before the first.
#pragma once

#include "engine/core/Transform.h"
#include "engine/feedback/FeedbackEffect.h"

#include <vector>

namespace engine {

class ScalePunchEffect : public FeedbackEffectOf<ScalePunchEffect> {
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
    /// Advances every running punch; a target destroyed meanwhile ends its punch silently.
    bool Tick(float deltaTime) override;
    /// Ends every running punch, each target back at its scale.
    void Stop() override;

private:
    struct Swing {
        Ref<Transform> Target;
        Vector3 Base;
        Vector3 Amount;
        float Elapsed = 0;
    };
    void Apply(const Swing& swing, Transform& target, float t) const;

    std::vector<Swing> _swings;
};

} // namespace engine

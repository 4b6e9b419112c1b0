// Flashes a renderer's colour: its own material turns to the flash colour (by the play's intensity) and
// fades back to its colour at the start over the duration.
#pragma once

#include "engine/feedback/TimedEffect.h"
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

class ColorFlashEffect : public TimedEffectOf<ColorFlashEffect, Renderer> {
public:
    /// The renderer; NullReferenceException when it is unset or gone.
    Ref<Renderer> Target;
    Color FlashColor = Color::White();
    float Duration = 0.2f;

    void Reflect(FieldVisitor& v) override {
        v("Target", Target);
        v("FlashColor", FlashColor);
        v("Duration", Duration);
    }
    void Play(const FeedbackContext& context) override;

private:
    friend class TimedEffectOf<ColorFlashEffect, Renderer>;
    void Capture(Renderer& target) { _original = target.GetMaterial().GetColor(); }
    void Apply(Renderer& target, float t) {
        target.GetMaterial().SetColor(Color::Lerp(_flash, _original, t));
    }
    void Restore(Renderer& target) { target.GetMaterial().SetColor(_original); }

    Color _original{};
    Color _flash{};
};

} // namespace engine

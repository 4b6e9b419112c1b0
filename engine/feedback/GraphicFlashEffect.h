// Flashes a UI graphic's colour (an image or a text): it turns to the flash colour (by the play's intensity)
// and fades back to its colour at the start over the duration; stopping puts that colour back at once.
#pragma once

#include "engine/feedback/TimedEffect.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"

namespace engine {

class GraphicFlashEffect : public TimedEffectOf<GraphicFlashEffect, Graphic> {
public:
    /// The graphic; NullReferenceException when it is unset or gone.
    Ref<Graphic> Target;
    Color FlashColor = Color::Red();
    float Duration = 0.2f;

    void Reflect(FieldVisitor& v) override {
        v("Target", Target);
        v("FlashColor", FlashColor);
        v("Duration", Duration);
    }
    void Play(const FeedbackContext& context) override;

private:
    friend class TimedEffectOf<GraphicFlashEffect, Graphic>;
    void Capture(Graphic& target) { _original = target.GetColor(); }
    void Apply(Graphic& target, float t) { target.SetColor(Color::Lerp(_flash, _original, t)); }
    void Restore(Graphic& target) { target.SetColor(_original); }

    Color _original{};
    Color _flash{};
};

} // namespace engine

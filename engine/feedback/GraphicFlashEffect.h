// Flashes a UI graphic's colour (an image or a text): it turns to the flash colour (by the play's intensity)
// and fades back to its colour at the start over the duration; stopping puts that colour back at once.
#pragma once

#include "engine/feedback/FlashEffect.h"
#include "engine/ui/Graphic.h"

namespace engine {

class GraphicFlashEffect : public FlashEffectOf<GraphicFlashEffect, Graphic> {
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

private:
    friend class FlashEffectOf<GraphicFlashEffect, Graphic>;
    static Color ColorOf(Graphic& target) { return target.GetColor(); }
    static void SetColorOf(Graphic& target, Color color) { target.SetColor(color); }
};

} // namespace engine

// Flashes a renderer's colour: its own material turns to the flash colour (by the play's intensity) and
// fades back to its colour at the start over the duration.
#pragma once

#include "engine/feedback/FlashEffect.h"
#include "engine/render/Renderer.h"

namespace engine {

class ColorFlashEffect : public FlashEffectOf<ColorFlashEffect, Renderer> {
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

private:
    friend class FlashEffectOf<ColorFlashEffect, Renderer>;
    static Color ColorOf(Renderer& target) { return target.GetMaterial().GetColor(); }
    static void SetColorOf(Renderer& target, Color color) { target.GetMaterial().SetColor(color); }
};

} // namespace engine

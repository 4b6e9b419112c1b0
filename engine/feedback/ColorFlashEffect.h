// Flashes a renderer's colour: its own material turns to the flash colour (by the play's intensity) and
// fades back to its colour at the start over the duration.
#pragma once

#include "engine/feedback/FeedbackEffect.h"
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

class ColorFlashEffect : public FeedbackEffectOf<ColorFlashEffect> {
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
    bool Tick(float deltaTime) override;
    void Stop() override;

private:
    Ref<Renderer> _target;
    Color _original{};
    Color _flash{};
    float _elapsed = 0;
    bool _running = false;
};

} // namespace engine

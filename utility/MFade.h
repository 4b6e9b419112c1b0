// Frame-stepped alpha fades with a smooth-step ease, from the target's alpha at the start to an end value.
//
//   StartCoroutine(MFade::FadeSprite(renderer, 0.5f, Color{1, 1, 1, 0}));
#pragma once

#include "engine/async/Routine.h"
#include "engine/math/Color.h"

#include <memory>

namespace engine {
class CanvasGroup;
class Image;
class SpriteRenderer;
class Text;
class WorldText;
} // namespace engine

namespace Tessal {

/// Each factory builds one routine; start it on a component (StartCoroutine or RunRoutine) and it steps once
/// per frame. The first step reads the start alpha and writes it; each later step writes the eased alpha
/// (red, green and blue of `color` from the first step on) until the progress reaches 1, then the step after
/// writes the exact end value and finishes. Progress advances by the frame delta (unscaled or scaled) over
/// `duration`: a duration of 0 finishes on the second step, a negative one never finishes. A target that is
/// absent or destroyed ends the routine silently, with no further write. Reset raises
/// engine::NotSupportedException.
class MFade {
public:
    MFade() = default;

    /// Fades a UI image's colour.
    static std::shared_ptr<engine::IRoutine> FadeImage(engine::Image* target, float duration,
                                                       engine::Color color, bool unscaled);
    /// Fades a canvas text's colour.
    static std::shared_ptr<engine::IRoutine> FadeUIText(engine::Text* target, float duration,
                                                        engine::Color color, bool unscaled = true);
    /// Fades a world-space text's colour.
    static std::shared_ptr<engine::IRoutine> FadeWorldText(engine::WorldText* target, float duration,
                                                           engine::Color color, bool unscaled = true);
    /// Fades the colour of the sprite renderer's own material.
    static std::shared_ptr<engine::IRoutine> FadeSprite(engine::SpriteRenderer* target, float duration,
                                                        engine::Color color, bool unscaled = true);
    /// Fades a canvas group's alpha to `targetAlpha` (the group keeps it within [0, 1]).
    static std::shared_ptr<engine::IRoutine> FadeCanvasGroup(engine::CanvasGroup* target, float duration,
                                                             float targetAlpha, bool unscaled = true);
};

} // namespace Tessal

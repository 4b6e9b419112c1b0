// Base of the colour flashes: the target turns to FlashColor (by the play's intensity) and fades back to its
// colour at the start over the Duration; stopping puts that colour back at once.
//
// The derived effect has the public fields `Ref<...> Target`, `Color FlashColor` and `float Duration`, and
// reads and writes its target's colour through static ColorOf(target) and SetColorOf(target, colour).
#pragma once

#include "engine/feedback/TimedEffect.h"
#include "engine/math/Color.h"

#include <algorithm>

namespace engine {

template <class Derived, class Target>
class FlashEffectOf : public TimedEffectOf<Derived, Target> {
public:
    void Play(const FeedbackContext& context) override {
        Derived& self = static_cast<Derived&>(*this);
        Target& target = *self.Target;
        this->Begin(target);
        _flash = Color::Lerp(_original, self.FlashColor, std::clamp(context.Intensity, 0.0f, 1.0f));
        Derived::SetColorOf(target, _flash);
    }

private:
    friend class TimedEffectOf<Derived, Target>;
    void Capture(Target& target) { _original = Derived::ColorOf(target); }
    void Apply(Target& target, float t) { Derived::SetColorOf(target, Color::Lerp(_flash, _original, t)); }
    void Restore(Target& target) { Derived::SetColorOf(target, _original); }

    Color _original{};
    Color _flash{};
};

} // namespace engine

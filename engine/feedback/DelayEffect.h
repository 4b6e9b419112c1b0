// Holds the rest of the list back for a number of seconds of game time.
#pragma once

#include "engine/feedback/FeedbackEffect.h"

namespace engine {

class DelayEffect : public FeedbackEffectOf<DelayEffect> {
public:
    float Seconds = 0.5f;

    void Reflect(FieldVisitor& v) override { v("Seconds", Seconds); }
    void Play(const FeedbackContext&) override {}
    float PauseAfter() const override { return Seconds; }
};

} // namespace engine

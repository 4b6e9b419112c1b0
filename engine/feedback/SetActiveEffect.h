// Activates or deactivates an object.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/feedback/FeedbackEffect.h"

namespace engine {

class SetActiveEffect : public FeedbackEffectOf<SetActiveEffect> {
public:
    /// The object; NullReferenceException when it is unset or gone.
    Ref<GameObject> Target;
    bool Active = true;

    void Reflect(FieldVisitor& v) override {
        v("Target", Target);
        v("Active", Active);
    }
    void Play(const FeedbackContext&) override { Target->SetActive(Active); }
};

} // namespace engine

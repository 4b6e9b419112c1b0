// Base of the feedback players' effects. An effect starts in Play; one with a duration then advances in
// Tick on its player's frame until it reports that it has ended.
#pragma once

#include "engine/math/Vector.h"
#include "engine/serialization/Reflection.h"

#include <memory>

namespace engine {

class FeedbackPlayer;

/// What a play passes to each effect.
struct FeedbackContext {
    FeedbackPlayer& Player;
    Vector3 Position;
    float Intensity = 1;
};

class FeedbackEffect {
public:
    virtual ~FeedbackEffect() = default;
    /// The editor-set fields.
    virtual void Reflect(FieldVisitor&) {}
    /// Starts the effect (again, from its start, when it is still running).
    virtual void Play(const FeedbackContext& context) = 0;
    /// Advances a running effect by `deltaTime` seconds; false once it has ended (and when not running).
    virtual bool Tick(float /*deltaTime*/) { return false; }
    /// Ends a running effect at once, leaving its target as at its end.
    virtual void Stop() {}
    /// Seconds the player waits after starting this effect before it starts the next one.
    virtual float PauseAfter() const { return 0; }
    virtual std::unique_ptr<FeedbackEffect> Clone() const = 0;
};

/// Implements Clone by copying the derived effect.
template <class Derived>
class FeedbackEffectOf : public FeedbackEffect {
public:
    std::unique_ptr<FeedbackEffect> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

} // namespace engine

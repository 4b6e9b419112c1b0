// Base of effects that change one target over their Duration and put it back when they end or stop.
//
// The derived effect has a public `float Duration` and three hooks: Capture(target) keeps what Restore will
// put back, Apply(target, t) shows progress t in [0, 1), Restore(target) puts the captured value back.
// A target that is destroyed meanwhile ends the effect silently.
#pragma once

#include "engine/core/Object.h"
#include "engine/feedback/FeedbackEffect.h"

namespace engine {

template <class Derived, class Target>
class TimedEffectOf : public FeedbackEffectOf<Derived> {
public:
    bool Tick(float deltaTime) override {
        if (!_running)
            return false;
        Target* target = _target.Get();
        if (target == nullptr) {
            _running = false;
            return false;
        }
        _elapsed += deltaTime;
        const float duration = Self().Duration;
        if (duration <= 0 || _elapsed >= duration) {
            Stop();
            return false;
        }
        Self().Apply(*target, _elapsed / duration);
        return true;
    }

    void Stop() override {
        if (_running)
            if (Target* target = _target.Get())
                Self().Restore(*target);
        _running = false;
    }

protected:
    /// Starts on `target` from its beginning. A restart on the same running target keeps the value captured
    /// at the first start, so repeated plays do not creep.
    void Begin(Target& target) {
        if (!_running || _target.Get() != &target) {
            Stop();
            Self().Capture(target);
        }
        _target = target;
        _elapsed = 0;
        _running = true;
    }

private:
    Derived& Self() { return static_cast<Derived&>(*this); }

    Ref<Target> _target;
    float _elapsed = 0;
    bool _running = false;
};

} // namespace engine

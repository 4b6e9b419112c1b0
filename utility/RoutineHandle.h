// A handle on a frame-stepped routine started on a component: tells when it has finished, raises
// OnCompleted at that moment, and can itself be yielded by another routine to wait for it.
//
//   auto handle = MComponentExtensions::RunRoutine(this, MFade::FadeCanvasGroup(group, 0.5f, 0));
//   co_yield handle; // resumes once the fade has ended
#pragma once

#include "engine/async/Routine.h"
#include "engine/core/Component.h"
#include "engine/core/Multicast.h"

#include <memory>

/// Starts `routine` on its owner inside a wrapper routine. The wrapper runs `routine` to its end, sets
/// IsDone, then raises OnCompleted. If the wrapper is stopped first (its owner deactivated or destroyed, or
/// stopped through Current), the handle never becomes done and OnCompleted is never raised.
class RoutineHandle final : public engine::IRoutine {
public:
    /// Starts the wrapper on `owner`; NullReferenceException (nothing started) when `owner` is absent.
    RoutineHandle(engine::Component* owner, std::shared_ptr<engine::IRoutine> routine);
    RoutineHandle(engine::Component* owner, engine::Routine routine);

    /// Raised once, right after IsDone becomes true; listeners stay attached afterwards.
    engine::Multicast<>& OnCompleted() { return _state->OnCompleted; }
    /// False until the wrapped routine has finished, then true for good.
    bool IsDone() const { return _state->IsDone; }

    /// Goes on while not done.
    bool MoveNext() override { return !_state->IsDone; }
    /// The wrapper's engine::Coroutine: a routine that yields this handle waits for it.
    engine::YieldValue Current() const override { return _current; }
    /// Does nothing.
    void Reset() override {}

private:
    struct State {
        bool IsDone = false;
        engine::Multicast<> OnCompleted;
    };
    static engine::Routine Wrap(std::shared_ptr<engine::IRoutine> routine, std::shared_ptr<State> state);

    std::shared_ptr<State> _state = std::make_shared<State>();
    engine::Coroutine _current;
};

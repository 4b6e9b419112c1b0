/*
 * Starts a wrapper coroutine that waits for the given routine and then reports completion through
 * state shared with the handle.
 */
#include "utility/RoutineHandle.h"

#include "engine/core/Object.h"

#include <utility>

RoutineHandle::RoutineHandle(engine::Component* owner, std::shared_ptr<engine::IRoutine> routine) {
    auto wrapper = std::make_shared<engine::Routine>(Wrap(std::move(routine), _state));
    _current = engine::Deref(owner).StartCoroutine(std::move(wrapper));
}

RoutineHandle::RoutineHandle(engine::Component* owner, engine::Routine routine)
    : RoutineHandle(owner, std::make_shared<engine::Routine>(std::move(routine))) {}

// The wrapper owns a share of the state, so completion can be recorded even after the handle is
// gone.
engine::Routine RoutineHandle::Wrap(std::shared_ptr<engine::IRoutine> routine, std::shared_ptr<State> state) {
    co_yield std::move(routine);
    state->IsDone = true;
    state->OnCompleted.Raise();
}

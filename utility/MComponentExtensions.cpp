/*
 * Starts routines on a component, either through a new RoutineHandle that the caller keeps or
 * directly on the component after stopping an earlier coroutine. Overloads taking a routine by
 * value move it onwards, so the caller's routine is used up.
 */
#include "utility/MComponentExtensions.h"

#include <utility>

std::shared_ptr<RoutineHandle> MComponentExtensions::RunRoutine(engine::Component* owner,
                                                                std::shared_ptr<engine::IRoutine> routine) {
    return std::make_shared<RoutineHandle>(owner, std::move(routine));
}

std::shared_ptr<RoutineHandle> MComponentExtensions::RunRoutine(engine::Component* owner,
                                                                engine::Routine routine) {
    return std::make_shared<RoutineHandle>(owner, std::move(routine));
}

void MComponentExtensions::RunRoutine(engine::Component* owner, const engine::Coroutine& running,
                                      std::shared_ptr<engine::IRoutine> routine) {
    // Checked first, so an absent owner raises before the old coroutine is touched.
    engine::Component& component = engine::Deref(owner);
    if (running)
        component.StopCoroutine(running);
    component.StartCoroutine(std::move(routine));
}

void MComponentExtensions::RunRoutine(engine::Component* owner, const engine::Coroutine& running,
                                      engine::Routine routine) {
    // Moves the routine into shared ownership and leaves the stop-then-start order to the overload
    // above.
    RunRoutine(owner, running, std::make_shared<engine::Routine>(std::move(routine)));
}

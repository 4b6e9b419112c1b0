// The frame loop's runners of routines and tasks (engine internals).
#pragma once

#include "engine/async/Routine.h"
#include "engine/async/Task.h"

#include <memory>
#include <vector>

namespace engine {

class Component;

/// One routine running on a component: a stack of nested routines and what it waits for.
class RoutineRun {
public:
    Component* Owner = nullptr; // valid while not Done: routines stop before their owner goes
    std::vector<std::shared_ptr<IRoutine>> Stack;
    double WaitUntil = 0;
    Coroutine WaitingFor;
    long long LastFrame = -1;
    bool Done = false;
};

class RoutineScheduler {
public:
    ~RoutineScheduler();
    /// Starts `routine` on `owner` and runs its first step.
    Coroutine Start(Component& owner, std::shared_ptr<IRoutine> routine);
    void Stop(const Coroutine& routine);
    /// Stops every routine of `owner`.
    void StopAll(const Component& owner);
    /// Resumes every routine whose wait is over.
    void StepAll();
    int RunningCount() const;
    /// Stops and drops every routine.
    void Clear();

private:
    void Drive(RoutineRun& run);
    std::vector<std::shared_ptr<RoutineRun>> _runs;
};

class TaskScheduler {
public:
    ~TaskScheduler();
    /// A wait record, reused from those whose wait is over, so that waiting in steady play allocates
    /// nothing.
    std::shared_ptr<TaskWait> Acquire();
    void Add(std::shared_ptr<TaskWait> wait);
    /// Resumes every task whose wait is over; ends those whose token fired.
    void ResumeDue();
    int PendingCount() const;
    /// Ends every waiting task at its wait.
    void Clear();

private:
    std::vector<std::shared_ptr<TaskWait>> _waits;
    std::vector<std::shared_ptr<TaskWait>> _spare;
};

/// Ends a waiting task at its wait: destroys its frame, running its locals' destructors.
void CancelWait(TaskWait& wait);
/// Registers the wait's cancellation on its token; every way a wait finishes unregisters it again.
void ArmCancellation(const std::shared_ptr<TaskWait>& wait);

} // namespace engine

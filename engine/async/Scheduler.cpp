/*
 * Drives frame-stepped routines and awaitable tasks. A routine takes its first step inside Start;
 * StepAll drives it again once its frame, time and awaited routine allow. Stopping a routine only
 * sets Done, and its record leaves the list at the end of a StepAll pass or in Clear. A suspended
 * task is represented by a TaskWait, which finishes once, either by resuming the coroutine or by
 * destroying its frame. Both run task code that can call back in here, so Finished is set
 * beforehand and the loops work on a detached list or hold their own pointer to the record.
 */
#include "engine/async/Scheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

// An expired handle means the record was already dropped, which counts as not running. A stopped
// routine reads false at once, even while its record is still listed.
bool Coroutine::IsRunning() const {
    auto run = _run.lock();
    return run && !run->Done;
}

// ---- routines ----

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

void RoutineScheduler::Clear() {
    // The runs are destroyed when this local goes, after all are marked Done, so destructors of
    // routine locals find an empty list.
    auto runs = std::move(_runs);
    _runs.clear();
    for (auto& run : runs)
        run->Done = true;
}

Coroutine RoutineScheduler::Start(Component& owner, std::shared_ptr<IRoutine> routine) {
    auto run = std::make_shared<RoutineRun>();
    run->Owner = &owner;
    if (routine)
        run->Stack.push_back(std::move(routine));
    // Marks this frame as used, so a StepAll later in the same frame does not give the routine a
    // second step.
    run->LastFrame = Engine::Current().FrameCount();
    // Listed before the first step, so that StopAll called from within that step finds it.
    _runs.push_back(run);
    Drive(*run);
    return Coroutine(run);
}

// Only marks the run: the call may come from the routine's own step, whose frame must not be
// destroyed while it executes.
void RoutineScheduler::Stop(const Coroutine& routine) {
    if (auto run = routine._run.lock())
        run->Done = true;
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (auto& run : _runs)
        if (run->Owner == &owner)
            run->Done = true;
}

int RoutineScheduler::RunningCount() const {
    return static_cast<int>(std::count_if(_runs.begin(), _runs.end(), [](auto& r) { return !r->Done; }));
}

void RoutineScheduler::StepAll() {
    Engine& engine = Engine::Current();
    const long long frame = engine.FrameCount();
    const double now = engine.GetTime().Time;
    // Indexed, with the size read anew each time, because a step may start routines and reallocate
    // the list. Those newcomers carry this frame's number and are skipped.
    for (std::size_t i = 0; i < _runs.size(); ++i) {
        std::shared_ptr<RoutineRun> run = _runs[i];
        if (run->Done || run->LastFrame == frame || now < run->WaitUntil || run->WaitingFor.IsRunning())
            continue;
        run->LastFrame = frame;
        Drive(*run);
    }
    // Erased only after the loop, so that indices stay valid during it.
    std::erase_if(_runs, [](const std::shared_ptr<RoutineRun>& r) { return r->Done; });
}

// Steps the innermost routine until something has to be waited for or the stack is empty. Pushing
// a nested routine and returning to its parent both stay in the loop, so neither costs a frame.
void RoutineScheduler::Drive(RoutineRun& run) {
    run.WaitUntil = 0;
    run.WaitingFor = {};
    while (!run.Done) {
        if (run.Stack.empty()) {
            run.Done = true;
            return;
        }
        std::shared_ptr<IRoutine> top = run.Stack.back();
        bool more = false;
        try {
            CallbackScope scope(run.Owner);
            more = top->MoveNext();
        } catch (const std::exception& e) {
            // An exception ends the whole run, including the parents further down the stack; they
            // get no chance to catch it.
            run.Done = true;
            World::ReportException(run.Owner, e);
            return;
        }
        if (run.Done)
            return; // stopped during its own step
        if (!more) {
            run.Stack.pop_back(); // the parent resumes at once
            continue;
        }
        YieldValue value = top->Current();
        if (auto* wait = std::get_if<WaitForSeconds>(&value)) {
            // Yielding 0.5 seconds at time 10.0 sets 10.5, and StepAll passes the run over while
            // the time is below that.
            run.WaitUntil = Engine::Current().GetTime().Time + wait->Seconds;
            return;
        }
        if (auto* nested = std::get_if<std::shared_ptr<IRoutine>>(&value)) {
            if (*nested) {
                run.Stack.push_back(*nested);
                continue;
            }
            return;
        }
        if (auto* other = std::get_if<Coroutine>(&value)) {
            // A handle that is empty or already finished leaves WaitingFor empty, so the routine
            // merely waits one frame.
            if (other->IsRunning())
                run.WaitingFor = *other;
            return;
        }
        return; // nothing: one frame
    }
}

// ---- tasks ----

Task::promise_type::promise_type() : Owner(World::CurrentContextName()) {
    // Weak, so a pending task does not keep the object alive; the copied name serves reports once
    // it is gone.
    if (const Object* context = World::CurrentContext())
        OwnerObject = context->weak_from_this();
}

namespace {

// Freed task frames by size class (multiples of 64 bytes up to 4 KiB); larger ones go to the heap. Under
// AddressSanitizer a cached frame is poisoned but for its link, so that a use after the end of a task is
// still caught.
constexpr std::size_t FrameGrain = 64;
constexpr std::size_t FrameClasses = 64;

// The link is stored in the freed block itself, so the lists need no memory of their own.
struct FreeFrame {
    FreeFrame* Next;
};

FreeFrame*& FreeFrames(std::size_t sizeClass) {
    static FreeFrame* lists[FrameClasses] = {};
    return lists[sizeClass];
}

// Rounds up to a zero-based class: 64 bytes give 0, 65 to 128 give 1, 4096 gives 63, the last
// cached one. 4097 gives 64 and goes to the heap.
std::size_t ClassOf(std::size_t size) {
    return (size + FrameGrain - 1) / FrameGrain - 1;
}

void Poison([[maybe_unused]] void* frame, [[maybe_unused]] std::size_t sizeClass,
            [[maybe_unused]] bool poisoned) {
#if defined(__SANITIZE_ADDRESS__)
    char* rest = static_cast<char*>(frame) + sizeof(FreeFrame);
    const std::size_t size = (sizeClass + 1) * FrameGrain - sizeof(FreeFrame);
    if (poisoned)
        __asan_poison_memory_region(rest, size);
    else
        __asan_unpoison_memory_region(rest, size);
#endif
}

} // namespace

void* Task::promise_type::operator new(std::size_t size) {
    const std::size_t sizeClass = ClassOf(size);
    if (sizeClass >= FrameClasses)
        return ::operator new(size);
    FreeFrame*& list = FreeFrames(sizeClass);
    // Allocates the full class size, not the requested one, so the block can later hold any frame
    // of its class.
    if (list == nullptr)
        return ::operator new((sizeClass + 1) * FrameGrain);
    FreeFrame* frame = list;
    list = frame->Next;
    Poison(frame, sizeClass, false);
    return frame;
}

// The size must equal the one given to operator new, since it alone decides between list and heap.
void Task::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t sizeClass = ClassOf(size);
    if (sizeClass >= FrameClasses) {
        ::operator delete(frame);
        return;
    }
    FreeFrame*& list = FreeFrames(sizeClass);
    list = new (frame) FreeFrame{list};
    Poison(frame, sizeClass, true);
}

// Rethrows the current exception to sort it by type. It returns normally, so the task then reaches
// its final suspend point, which does not suspend, and the frame frees itself.
void Task::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        if (const std::shared_ptr<const Object> owner = OwnerObject.lock())
            World::ReportException(owner.get(), e);
        else if (!Owner.empty())
            World::ReportException(Owner, e);
        else
            Log::Error(e.what());
    } catch (...) {
        Log::Error(Owner + ": unknown error");
    }
}

void CancelWait(TaskWait& wait) {
    if (wait.Finished)
        return;
    // Set first: destroying the frame runs destructors that may reach this wait again, and a
    // second destroy must not happen.
    wait.Finished = true;
    wait.Token.Unregister(std::exchange(wait.TokenCallback, 0));
    wait.Handle.destroy();
}

void ArmCancellation(const std::shared_ptr<TaskWait>& wait) {
    if (!wait->Token.CanBeCancelled())
        return;
    // The wait outlives its registration: it is unregistered whenever it finishes.
    wait->TokenCallback = wait->Token.Register(
        [](void* context) {
            auto& w = *static_cast<TaskWait*>(context);
            w.TokenCallback = 0; // the source drops its callbacks as it fires
            CancelWait(w);
        },
        wait.get());
}

namespace {
void Resume(TaskWait& wait) {
    wait.Finished = true;
    // Unregistered before resuming, otherwise the token could fire while the task runs and destroy
    // the executing frame.
    wait.Token.Unregister(std::exchange(wait.TokenCallback, 0));
    wait.Handle.resume();
}
} // namespace

void DelayAwaiter::await_suspend(std::coroutine_handle<> handle) {
    Engine& engine = Engine::Current();
    auto wait = engine.Tasks().Acquire();
    wait->Handle = handle;
    wait->Token = std::move(_token);
    wait->ResumeAt = engine.GetTime().Time + _seconds;
    // Even a zero delay suspends for a frame: started in frame 10 at time 2.0, it is due from
    // frame 11. With 0.5 seconds, the time must also have reached 2.5.
    wait->Frame = engine.FrameCount() + 1;
    engine.Tasks().Add(std::move(wait));
}

TaskScheduler::~TaskScheduler() {
    Clear();
}

void TaskScheduler::Clear() {
    // Destroying a frame may end other tasks' waits; take the list first.
    while (!_waits.empty()) {
        auto waits = std::move(_waits);
        _waits.clear();
        for (auto& wait : waits)
            CancelWait(*wait);
    }
}

// Spare records need no clearing here; ResumeDue resets them before storing them, which also
// releases their token.
std::shared_ptr<TaskWait> TaskScheduler::Acquire() {
    if (_spare.empty())
        return std::make_shared<TaskWait>();
    std::shared_ptr<TaskWait> wait = std::move(_spare.back());
    _spare.pop_back();
    return wait;
}

void TaskScheduler::Add(std::shared_ptr<TaskWait> wait) {
    if (wait->Token.IsCancelled()) {
        // Ended at this wait; destroyed on the next resume pass, outside the task's own await.
        _waits.push_back(std::move(wait));
        return;
    }
    ArmCancellation(wait);
    _waits.push_back(std::move(wait));
}

void TaskScheduler::ResumeDue() {
    Engine& engine = Engine::Current();
    const long long frame = engine.FrameCount();
    const double now = engine.GetTime().Time;
    const std::size_t count = _waits.size(); // waits added while resuming start counting next frame
    for (std::size_t i = 0; i < count; ++i) {
        // Holds its own pointer, since a resumed task may add waits and reallocate the list.
        std::shared_ptr<TaskWait> wait = _waits[i];
        if (wait->Finished)
            continue;
        // Checked before the due time, so a cancelled wait ends even when it is also due.
        if (wait->Token.IsCancelled()) {
            CancelWait(*wait);
            continue;
        }
        if (frame >= wait->Frame && now >= wait->ResumeAt)
            Resume(*wait);
    }
    // Compacts in place, keeping the order: of A, finished B and C, C moves to slot 1 and two
    // remain. Waits added during the pass are kept as well.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _waits.size(); ++i) {
        std::shared_ptr<TaskWait>& wait = _waits[i];
        if (!wait->Finished) {
            if (kept != i)
                _waits[kept] = std::move(wait);
            ++kept;
            continue;
        }
        if (wait.use_count() == 1) { // nobody else holds it: keep it for the next wait
            *wait = TaskWait{};
            _spare.push_back(std::move(wait));
        }
    }
    _waits.resize(kept);
}

int TaskScheduler::PendingCount() const {
    return static_cast<int>(
        std::count_if(_waits.begin(), _waits.end(), [](auto& w) { return !w->Finished; }));
}

// ---- completions ----

CompletionSource::CompletionSource() : _state(std::make_shared<CompletionState>()) {}

CompletionSource::~CompletionSource() {
    // A moved-from source has no state and nothing to end.
    if (!_state || _state->Completed)
        return;
    auto waiters = std::move(_state->Waiters);
    _state->Waiters.clear();
    for (auto& wait : waiters)
        CancelWait(*wait);
}

void CompletionSource::Complete() {
    if (_state->Completed)
        return;
    // Set before any waiter runs, so a resumed task that awaits this source again continues at
    // once and a nested Complete returns. From here on the loop touches only the local list, so a
    // waiter may destroy the source.
    _state->Completed = true;
    auto waiters = std::move(_state->Waiters);
    _state->Waiters.clear();
    for (auto& wait : waiters) {
        // Waits cancelled through their token stay listed until now, and their handles are no
        // longer valid.
        if (wait->Finished)
            continue;
        if (wait->Token.IsCancelled())
            CancelWait(*wait);
        else
            Resume(*wait);
    }
}

bool CompletionSource::Awaiter::await_ready() const noexcept {
    return _state->Completed;
}

void CompletionSource::Awaiter::await_suspend(std::coroutine_handle<> handle) {
    auto wait = std::make_shared<TaskWait>();
    wait->Handle = handle;
    wait->Token = _token;
    if (wait->Token.IsCancelled()) {
        // Hand it to the scheduler, which ends it on its next pass.
        Engine::Current().Tasks().Add(std::move(wait));
        return;
    }
    ArmCancellation(wait);
    _state->Waiters.push_back(std::move(wait));
}

} // namespace engine

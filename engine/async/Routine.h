// Frame-stepped routines: the step / current / reset interface, the generator that builds routines from
// C++ coroutines, and the handle of a routine running on a component.
//
//   Routine Blink(Renderer& r) {
//       while (true) { r.SetEnabled(!r.Enabled()); co_yield WaitForSeconds{0.5f}; }
//   }
//
// Yields: nullptr (one frame), WaitForSeconds (scaled time), another routine (run to its end first, its
// first step at once), a Coroutine handle (wait until that routine is no longer running).
#pragma once

#include "engine/async/CoroutineFrame.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>
#include <variant>

namespace engine {

class IRoutine;
class RoutineRun;

/// Waits this many seconds of scaled game time.
struct WaitForSeconds {
    float Seconds = 0;
};

/// The handle of a routine running on a component; empty when nothing was started.
class Coroutine {
public:
    Coroutine() = default;
    /// True while the routine has neither finished nor been stopped.
    bool IsRunning() const;
    explicit operator bool() const { return !_run.expired(); }
    bool operator==(const Coroutine& o) const {
        return !_run.owner_before(o._run) && !o._run.owner_before(_run);
    }

private:
    friend class RoutineScheduler;
    explicit Coroutine(std::weak_ptr<RoutineRun> run) : _run(std::move(run)) {}
    std::weak_ptr<RoutineRun> _run;
};

/// What a step asks the runner to wait for.
using YieldValue = std::variant<std::monostate, WaitForSeconds, std::shared_ptr<IRoutine>, Coroutine>;

/// The routine interface: MoveNext steps and says whether to go on; Current is what the step yielded.
class IRoutine {
public:
    virtual ~IRoutine() = default;
    virtual bool MoveNext() = 0;
    virtual YieldValue Current() const = 0;
    virtual void Reset() = 0;
};

/// A routine written as a C++ coroutine. Move-only; Reset raises NotSupportedException.
class Routine final : public IRoutine {
public:
    struct promise_type {
        YieldValue Value;
        std::exception_ptr Error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(std::nullptr_t) {
            Value = std::monostate{};
            return {};
        }
        std::suspend_always yield_value(WaitForSeconds wait) {
            Value = wait;
            return {};
        }
        std::suspend_always yield_value(Routine&& nested) {
            Value = std::make_shared<Routine>(std::move(nested));
            return {};
        }
        std::suspend_always yield_value(std::shared_ptr<IRoutine> nested) {
            Value = std::move(nested);
            return {};
        }
        std::suspend_always yield_value(Coroutine running) {
            Value = std::move(running);
            return {};
        }
        void return_void() {}
        void unhandled_exception() { Error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&&) noexcept = default;
    Routine& operator=(Routine&&) noexcept = default;

    /// Runs to the next yield; false once the body has returned. An exception in the body is rethrown.
    bool MoveNext() override;
    YieldValue Current() const override;
    void Reset() override;

private:
    explicit Routine(Handle handle) : _frame(handle) {}
    CoroutineFrame<promise_type> _frame;
};

} // namespace engine

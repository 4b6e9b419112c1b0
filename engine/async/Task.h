// Awaitable tasks: fire-and-forget C++ coroutines resumed by the frame loop.
//
//   Task Drop(CancellationToken ct) {
//       co_await Delay(0.5f, ct);   // scaled seconds, resumed on the update step
//       co_await NextFrame(ct);
//   }
//
// A task runs eagerly up to its first wait. When the token of a pending wait fires, the task ends there,
// silently, and its locals are destroyed. An exception that escapes a task is logged with the name of the
// object whose callback started it.
#pragma once

#include "engine/async/Cancellation.h"

#include <coroutine>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct CompletionState;
class Object;

class Task {
public:
    struct promise_type {
        std::string Owner;                       // name of the object whose callback started the task
        std::weak_ptr<const Object> OwnerObject; // and the object, for the error report while it lives
        promise_type();
        /// Frames come from a cache of freed ones (main thread only): starting tasks in steady play
        /// allocates nothing once as many have run before.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
        Task get_return_object() { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
};

/// Shared by every kind of wait: registered with the task scheduler, resumed or cancelled by it.
struct TaskWait {
    std::coroutine_handle<> Handle;
    CancellationToken Token;
    double ResumeAt = 0;   // game time, for delays
    long long Frame = 0;   // resume no earlier than this frame
    int TokenCallback = 0; // registration on Token, removed on resume
    bool Finished = false; // resumed or cancelled
};

class DelayAwaiter {
public:
    DelayAwaiter(float seconds, CancellationToken token) : _seconds(seconds), _token(std::move(token)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume() const noexcept {}

private:
    float _seconds;
    CancellationToken _token;
};

/// Waits `seconds` of scaled game time (at least until the next frame).
inline DelayAwaiter Delay(float seconds, CancellationToken token = {}) {
    return {seconds, std::move(token)};
}
/// Waits until the update step of the next frame.
inline DelayAwaiter NextFrame(CancellationToken token = {}) {
    return {0.0f, std::move(token)};
}

struct CompletionState {
    bool Completed = false;
    std::vector<std::shared_ptr<TaskWait>> Waiters;
};

/// A one-shot completion that tasks can await (a tween's end, for instance). Waiters resume
/// synchronously inside Complete(); awaiting a completed source continues at once.
class CompletionSource {
public:
    CompletionSource();
    /// An uncompleted source ends its waiting tasks at their wait when it goes.
    ~CompletionSource();
    CompletionSource(CompletionSource&&) noexcept = default;
    CompletionSource& operator=(CompletionSource&&) noexcept = default;
    CompletionSource(const CompletionSource&) = delete;
    CompletionSource& operator=(const CompletionSource&) = delete;
    void Complete();
    bool IsCompleted() const { return _state->Completed; }

    class Awaiter {
    public:
        Awaiter(std::shared_ptr<CompletionState> state, CancellationToken token)
            : _state(std::move(state)), _token(std::move(token)) {}
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> handle);
        void await_resume() const noexcept {}

    private:
        std::shared_ptr<CompletionState> _state;
        CancellationToken _token;
    };
    Awaiter Wait(CancellationToken token = {}) const { return {_state, std::move(token)}; }

private:
    std::shared_ptr<CompletionState> _state;
};

} // namespace engine

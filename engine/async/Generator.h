// Lazy sequences written as C++ coroutines: nothing of the body runs before the first step, and each step
// runs it to its next co_yield.
//
//   Generator<int> Squares(int count) {
//       for (int i = 0; i < count; ++i)
//           co_yield i * i;
//   }
//   for (int square : Squares(4)) ...   // 0 1 4 9
//
// A generator is one pass over its sequence: it cannot be rewound (Reset raises NotSupportedException);
// call the function again for a new pass. A body that reads an engine object across its yields holds a
// weak handle (Ref<T>) and tests it after each one, so that stepping ends once the object is destroyed.
#pragma once

#include "engine/async/CoroutineFrame.h"
#include "engine/core/Exceptions.h"

#include <concepts>
#include <coroutine>
#include <exception>
#include <iterator>
#include <utility>

namespace engine {

template <class T>
requires std::movable<T> && std::default_initializable<T>
class Generator {
public:
    struct promise_type {
        T Value{};
        std::exception_ptr Error;

        Generator get_return_object() { return Generator(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        template <std::convertible_to<T> U>
        std::suspend_always yield_value(U&& value) {
            Value = std::forward<U>(value);
            return {};
        }
        void return_void() {}
        void unhandled_exception() { Error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    /// Runs the body to its next yield; false once it has returned (and on every step after). An exception
    /// in the body is rethrown here and ends the sequence.
    bool MoveNext() { return _frame.Resume(); }
    /// The value of the last step (T{} before the first one).
    const T& Current() const {
        static const T none{};
        return _frame ? _frame.GetPromise().Value : none;
    }
    /// A generator cannot be rewound: always raises NotSupportedException.
    [[noreturn]] void Reset() { throw NotSupportedException(); }
    /// Does nothing: the sequence can still be stepped. Its state goes when the generator does.
    void Dispose() {}

    /// Input iterator for range-for; begin() takes the next step, it does not start over.
    class Iterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        const T& operator*() const { return _owner->Current(); }
        Iterator& operator++() {
            if (!_owner->MoveNext())
                _owner = nullptr;
            return *this;
        }
        void operator++(int) { ++*this; }
        friend bool operator==(const Iterator& it, std::default_sentinel_t) { return it._owner == nullptr; }

    private:
        friend class Generator;
        explicit Iterator(Generator* owner) : _owner(owner) {}
        Generator* _owner = nullptr;
    };
    Iterator begin() { return MoveNext() ? Iterator(this) : Iterator(); }
    std::default_sentinel_t end() const { return {}; }

private:
    explicit Generator(Handle handle) : _frame(handle) {}

    CoroutineFrame<promise_type> _frame;
};

} // namespace engine

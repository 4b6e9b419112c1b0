// The frame of a coroutine that starts suspended, owned by the object its call returned: move-only, and
// destroyed with it. The promise keeps what the body threw in `std::exception_ptr Error`.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

template <class Promise>
class CoroutineFrame {
public:
    using Handle = std::coroutine_handle<Promise>;

    CoroutineFrame() = default;
    explicit CoroutineFrame(Handle handle) : _handle(handle) {}
    CoroutineFrame(CoroutineFrame&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    CoroutineFrame& operator=(CoroutineFrame&& other) noexcept {
        if (this != &other) {
            Destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    CoroutineFrame(const CoroutineFrame&) = delete;
    CoroutineFrame& operator=(const CoroutineFrame&) = delete;
    ~CoroutineFrame() { Destroy(); }

    /// Runs the body to its next suspension; false once it has returned (and on every call after). What the
    /// body threw is rethrown here.
    bool Resume() {
        if (Done())
            return false;
        _handle.resume();
        if (auto error = std::exchange(_handle.promise().Error, nullptr))
            std::rethrow_exception(error);
        return !_handle.done();
    }
    /// True when there is no frame or its body has returned.
    bool Done() const { return !_handle || _handle.done(); }
    explicit operator bool() const { return static_cast<bool>(_handle); }
    Promise& GetPromise() const { return _handle.promise(); }

private:
    void Destroy() {
        if (_handle)
            std::exchange(_handle, {}).destroy();
    }

    Handle _handle;
};

} // namespace engine

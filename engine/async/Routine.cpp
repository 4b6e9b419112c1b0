#include "engine/async/Routine.h"

#include "engine/core/Exceptions.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle)
            _handle.destroy();
        _handle = std::exchange(other._handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (_handle)
        _handle.destroy();
}

bool Routine::MoveNext() {
    if (!_handle || _handle.done())
        return false;
    _handle.resume();
    if (auto error = std::exchange(_handle.promise().Error, nullptr))
        std::rethrow_exception(error);
    return !_handle.done();
}

YieldValue Routine::Current() const {
    if (!_handle || _handle.done())
        return std::monostate{};
    return _handle.promise().Value;
}

void Routine::Reset() {
    throw NotSupportedException();
}

} // namespace engine

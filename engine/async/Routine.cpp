/*
 * Steps a coroutine through its frame and reports its last yield; an ended routine reads as no
 * wait.
 */
#include "engine/async/Routine.h"

#include "engine/core/Exceptions.h"

namespace engine {

bool Routine::MoveNext() {
    return _frame.Resume();
}

YieldValue Routine::Current() const {
    if (_frame.Done())
        return std::monostate{};
    return _frame.GetPromise().Value;
}

void Routine::Reset() {
    throw NotSupportedException();
}

} // namespace engine

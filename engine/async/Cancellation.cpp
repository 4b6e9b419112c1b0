/*
 * Delivers a one-time signal through a state that a source shares with its tokens. Register adds a
 * callback to that state, and Cancel sets the flag and runs the callbacks in registration order.
 * Nothing here locks, so a source and its tokens belong on one thread.
 */
#include "engine/async/Cancellation.h"

#include <algorithm>

namespace engine {

void CancellationSource::Cancel() {
    if (_cancelled)
        return;
    _cancelled = true;
    if (!_state)
        return; // no token was handed out: nobody to tell
    _state->Cancelled = true;
    // Taken out before the first one runs, since a callback may register or unregister and change
    // the vector under the loop.
    auto callbacks = std::move(_state->Callbacks);
    _state->Callbacks.clear();
    for (auto& callback : callbacks) {
        if (callback.Plain != nullptr)
            callback.Plain(callback.Context);
        else
            callback.Function();
    }
}

CancellationToken CancellationSource::Token() const {
    if (!_state) {
        _state = std::make_shared<State>();
        _state->Cancelled = _cancelled;
    }
    return CancellationToken(_state);
}

int CancellationToken::Register(std::function<void()> callback) const {
    // 0 means nothing was registered; real ids start at 1, and Unregister ignores 0.
    if (!_state)
        return 0;
    if (_state->Cancelled) {
        callback();
        return 0;
    }
    int id = _state->NextId++;
    _state->Callbacks.push_back({id, std::move(callback), nullptr, nullptr});
    return id;
}

int CancellationToken::Register(void (*callback)(void* context), void* context) const {
    if (!_state)
        return 0;
    if (_state->Cancelled) {
        callback(context);
        return 0;
    }
    int id = _state->NextId++;
    _state->Callbacks.push_back({id, {}, callback, context});
    return id;
}

void CancellationToken::Unregister(int id) const {
    if (!_state || id == 0)
        return;
    auto& callbacks = _state->Callbacks;
    callbacks.erase(std::remove_if(callbacks.begin(), callbacks.end(), [id](auto& c) { return c.Id == id; }),
                    callbacks.end());
}

} // namespace engine

#include "engine/async/Cancellation.h"

#include <algorithm>

namespace engine {

CancellationSource::CancellationSource() : _state(std::make_shared<State>()) {}

void CancellationSource::Cancel() {
    if (_state->Cancelled)
        return;
    _state->Cancelled = true;
    auto callbacks = std::move(_state->Callbacks);
    _state->Callbacks.clear();
    for (auto& callback : callbacks) {
        if (callback.Plain != nullptr)
            callback.Plain(callback.Context);
        else
            callback.Function();
    }
}

bool CancellationSource::IsCancelled() const {
    return _state->Cancelled;
}

CancellationToken CancellationSource::Token() const {
    return CancellationToken(_state);
}

int CancellationToken::Register(std::function<void()> callback) const {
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

// Cancellation: a source that fires once, and the tokens that observe it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class CancellationToken;

/// Owns one cancellation signal. Firing it is final; destroying an unfired source does not fire it. The
/// shared state that tokens observe is made when the first token is asked for: every component owns a
/// source, and most never hand out a token.
class CancellationSource {
public:
    CancellationSource() = default;
    CancellationSource(const CancellationSource&) = delete;
    CancellationSource& operator=(const CancellationSource&) = delete;
    void Cancel();
    bool IsCancelled() const { return _cancelled; }
    CancellationToken Token() const;

private:
    friend class CancellationToken;
    struct Callback {
        int Id = 0;
        std::function<void()> Function;
        void (*Plain)(void* context) = nullptr;
        void* Context = nullptr;
    };
    struct State {
        bool Cancelled = false;
        int NextId = 1;
        std::vector<Callback> Callbacks;
    };
    mutable std::shared_ptr<State> _state;
    bool _cancelled = false;
};

/// Observes a source; a default token never fires.
class CancellationToken {
public:
    CancellationToken() = default;
    bool IsCancelled() const { return _state && _state->Cancelled; }
    bool CanBeCancelled() const { return _state != nullptr; }
    /// Calls `callback` when the source fires (at once if it has); the result removes it again.
    int Register(std::function<void()> callback) const;
    /// The same with a plain function and its context, which registers without allocating once the
    /// source has held as many callbacks before. `context` must stay valid until it is unregistered.
    int Register(void (*callback)(void* context), void* context) const;
    void Unregister(int id) const;
    bool operator==(const CancellationToken& o) const { return _state == o._state; }

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<CancellationSource::State> state) : _state(std::move(state)) {}
    std::shared_ptr<CancellationSource::State> _state;
};

} // namespace engine

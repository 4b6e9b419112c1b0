// Handles on running tweens and sequences. Tweens::Move and friends (engine/tween/Tweens.h) start them;
// the TweenRunner steps them. A handle is a small id: once its tween has finished or been killed the
// handle is stale and every call on it does nothing (its slot may already serve another tween).
//
//   Tweens::Move(car, parking, 1.5f).SetEase(Ease::OutSine).OnComplete([this] { Park(); });
//   co_await Tweens::Scale(icon, 0.0f, 0.5f).WaitForCompletion(token);
#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <span>

namespace engine {

class Object;

enum class LoopType {
    Restart, // every loop plays from the start value to the end value
    Yoyo,    // loops play forwards and backwards in turn
};

struct EnumName; // engine/serialization/Reflection.h
std::span<const EnumName> EnumNames(LoopType);

/// Identity of a tween: which runner, which slot, which use of that slot.
struct TweenId {
    std::uint32_t Runner = 0;
    std::uint32_t Index = 0;
    std::uint32_t Generation = 0;
};

namespace detail {
bool TweenIsActive(TweenId id);
void TweenSetDelay(TweenId id, float seconds);
void TweenSetStart(TweenId id, std::function<void()> callback);
void TweenSetComplete(TweenId id, std::function<void()> callback);
void TweenSetLink(TweenId id, const Object& owner);
void TweenKill(TweenId id);
CompletionSource::Awaiter TweenWait(TweenId id, CancellationToken token);
} // namespace detail

/// What tweens and sequences share.
template <class Self>
class TweenHandle {
public:
    TweenId Id() const { return _id; }
    /// True while the tween waits for its delay or plays; false once finished, killed or never started.
    bool IsActive() const { return detail::TweenIsActive(_id); }
    /// Seconds of scaled time before the tween starts and takes its start value.
    Self SetDelay(float seconds) const {
        detail::TweenSetDelay(_id, seconds);
        return Me();
    }
    /// Called once, when the delay is over and the tween takes its start value.
    Self OnStart(std::function<void()> callback) const {
        detail::TweenSetStart(_id, std::move(callback));
        return Me();
    }
    /// Called once, when the last loop ends (never for infinite loops, nor for a killed tween).
    Self OnComplete(std::function<void()> callback) const {
        detail::TweenSetComplete(_id, std::move(callback));
        return Me();
    }
    /// Ties the tween to `owner`: once `owner` is destroyed the tween stops silently, like with its target.
    Self SetLink(const Object& owner) const {
        detail::TweenSetLink(_id, owner);
        return Me();
    }
    /// Stops the tween where it is, without its completion callback; tasks awaiting it end at their wait.
    void Kill() const { detail::TweenKill(_id); }
    /// Awaitable completion for tasks. A tween that stops without completing (killed, target destroyed)
    /// ends the awaiting task at its wait; a stale handle continues at once.
    CompletionSource::Awaiter WaitForCompletion(CancellationToken token = {}) const {
        return detail::TweenWait(_id, std::move(token));
    }

protected:
    TweenHandle() = default;
    explicit TweenHandle(TweenId id) : _id(id) {}
    TweenId _id;

private:
    Self Me() const { return static_cast<const Self&>(*this); }
};

/// A tween of one property of one target.
class Tween : public TweenHandle<Tween> {
public:
    Tween() = default;
    explicit Tween(TweenId id) : TweenHandle(id) {}

    /// The curve of the progress; Ease::Unset (the default) means out-quad.
    Tween SetEase(Ease ease) const;
    /// Plays `loops` times (a negative count loops forever); yoyo loops alternate direction.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    /// Makes the end value an offset from the start value the tween takes when it starts.
    Tween SetRelative(bool relative = true) const;
};

/// Tweens inserted at absolute times of one timeline, with a completion of its own.
class Sequence : public TweenHandle<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(TweenId id) : TweenHandle(id) {}

    /// Plays `tween` from `atSeconds` of the sequence on. The tween must not have started yet nor belong
    /// to another sequence (InvalidOperationException), and the sequence must not have started either.
    /// A tween looping forever plays once in a sequence. A stale tween or sequence is ignored.
    Sequence Insert(float atSeconds, Tween tween) const;
};

} // namespace engine

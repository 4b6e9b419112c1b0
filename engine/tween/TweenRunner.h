// The engine system that plays every tween: recycled slots, stepped after the Update callbacks with the
// frame's scaled delta time. Game code starts tweens through Tweens (engine/tween/Tweens.h).
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/Tweens.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

enum class TweenKind : std::uint8_t {
    Move,
    LocalMove,
    Scale,
    PunchScale,
    Jump,
    LocalRotate,
    Alpha,
    Sequence
};

/// One tween's state. A slot is reused once its tween has ended; its generation tells the uses apart.
struct TweenSlot {
    std::uint32_t Generation = 1;
    TweenKind Kind = TweenKind::Move;
    bool InUse = false;
    bool Started = false;  // the delay is over and the start value taken
    bool Finished = false; // completed or killed; released at the end of the pass
    bool Relative = false;
    bool HasLink = false;
    Ease EaseType = Ease::Unset;
    LoopType Loop = LoopType::Restart;
    int Loops = 1; // negative: forever
    float Duration = 0;
    float Delay = 0;
    double Elapsed = 0; // seconds since creation, delay included
    long long CreatedFrame = 0;
    Ref<Object> Target;
    Ref<const Object> Link;
    Ref<const Object> Context; // whose callback created it, for error reports
    AlphaAccess Alpha;
    Vector3 From, To, Punch;
    Quaternion FromRotation, ToRotation;
    float Power = 0;      // jump height
    int Count = 0;        // jumps, or punch vibrato (then punch segments once started)
    float Elasticity = 0; // punch
    std::function<void()> StartCallback, CompleteCallback;
    std::optional<CompletionSource> Completion;
    std::int32_t Parent = -1; // sequence slot, or -1
    float InsertAt = 0;
    // A sequence's tweens, in insertion order, linked through their slots (no allocation).
    std::int32_t FirstChild = -1, LastChild = -1, NextSibling = -1;
    double SequenceDuration = 0;
};

class TweenRunner final : public EngineSystem {
public:
    explicit TweenRunner(Engine& engine);
    ~TweenRunner() override;

    void OnLateUpdate(float deltaTime) override;

    /// Tweens and sequences playing on their own (tweens inside sequences not counted).
    int ActiveCount() const;
    /// Slots made so far: the pool's size.
    int SlotCount() const { return static_cast<int>(_slots.size()); }

    /// A new tween of `kind` on `target` (nullptr for a sequence), playing from this frame.
    TweenId Create(TweenKind kind, Object* target, float duration);
    /// The slot of a live tween, or nullptr for a stale id.
    TweenSlot* Find(TweenId id);
    void Kill(TweenId id);
    void Insert(TweenId sequence, float atSeconds, TweenId tween);
    CompletionSource::Awaiter Wait(TweenId id, CancellationToken token);

    /// The runner of the current engine, if it has one.
    static TweenRunner* Current();

private:
    TweenId IdOf(std::uint32_t index) const { return {_runnerId, index, _slots[index]->Generation}; }
    /// Plays slot `index` at `elapsed` seconds; false when it ended during the call.
    bool Drive(std::uint32_t index, double elapsed);
    bool DriveSequence(std::uint32_t index, double local);
    void Begin(TweenSlot& slot);
    void Apply(TweenSlot& slot, float progress);
    bool Alive(const TweenSlot& slot) const;
    void Complete(std::uint32_t index);
    void Stop(std::uint32_t index);
    void MarkFinished(std::uint32_t index);
    void Release(std::uint32_t index);
    void Invoke(const TweenSlot& slot, const std::function<void()>& callback);

    Engine& _engine;
    std::uint32_t _runnerId;
    std::vector<std::unique_ptr<TweenSlot>> _slots;
    std::vector<std::uint32_t> _free;
    std::vector<std::uint32_t> _active;     // top-level tweens and sequences, in creation order
    std::vector<std::uint32_t> _finished;   // top-level slots to release after the pass
    std::shared_ptr<CompletionState> _done; // what a stale handle's wait sees
};

} // namespace engine

/*
 * Turns calls on tween handles into writes to the slot that the current runner holds for the id.
 * The setters look the slot up on every call and do nothing when there is no runner or the id is
 * stale. Killing and inserting go to the runner, which checks the ids itself. Waiting asks the
 * engine for its runner directly, since even a stale id must get an awaiter back.
 */
#include "engine/tween/Tween.h"

#include "engine/serialization/Reflection.h"
#include "engine/tween/TweenRunner.h"

namespace engine {
namespace {

TweenSlot* Slot(TweenId id) {
    TweenRunner* runner = TweenRunner::Current();
    return runner != nullptr ? runner->Find(id) : nullptr;
}

constexpr EnumName LoopTypeNames[] = {{"Restart", 0}, {"Yoyo", 1}};

} // namespace

std::span<const EnumName> EnumNames(LoopType) {
    return LoopTypeNames;
}

namespace detail {

bool TweenIsActive(TweenId id) {
    return Slot(id) != nullptr;
}

void TweenSetDelay(TweenId id, float seconds) {
    // The test below is true only for positive numbers, so NaN becomes 0 just like a negative
    // delay.
    if (TweenSlot* s = Slot(id))
        s->Delay = seconds > 0 ? seconds : 0.0f;
}

void TweenSetStart(TweenId id, std::function<void()> callback) {
    if (TweenSlot* s = Slot(id))
        s->StartCallback = std::move(callback);
}

void TweenSetComplete(TweenId id, std::function<void()> callback) {
    if (TweenSlot* s = Slot(id))
        s->CompleteCallback = std::move(callback);
}

void TweenSetLink(TweenId id, const Object& owner) {
    if (TweenSlot* s = Slot(id)) {
        s->Link = Ref<const Object>(&owner);
        // An unset link and a destroyed owner both read as null; the flag tells them apart.
        s->HasLink = true;
    }
}

void TweenKill(TweenId id) {
    if (TweenRunner* runner = TweenRunner::Current())
        runner->Kill(id);
}

CompletionSource::Awaiter TweenWait(TweenId id, CancellationToken token) {
    return Engine::Current().GetSystem<TweenRunner>().Wait(id, std::move(token));
}

} // namespace detail

Tween Tween::SetEase(Ease ease) const {
    if (TweenSlot* s = Slot(_id))
        s->EaseType = ease;
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    if (TweenSlot* s = Slot(_id)) {
        // Zero counts as one loop, and -5 is stored as -1.
        s->Loops = loops < 0 ? -1 : std::max(loops, 1);
        if (s->Parent >= 0 && s->Loops < 0)
            s->Loops = 1; // a sequence plays its tweens once through
        s->Loop = type;
    }
    return *this;
}

Tween Tween::SetRelative(bool relative) const {
    // Begin reads the flag once, when it takes the start value.
    if (TweenSlot* s = Slot(_id); s != nullptr && !s->Started)
        s->Relative = relative;
    return *this;
}

Sequence Sequence::Insert(float atSeconds, Tween tween) const {
    if (TweenRunner* runner = TweenRunner::Current())
        runner->Insert(_id, atSeconds, tween.Id());
    return *this;
}

} // namespace engine

/*
 * Starts tweens by claiming a slot from the current engine's runner and filling in the fields its
 * kind needs. The start value is not read here: the runner takes it when the delay is over. That
 * leaves time to chain settings on the returned handle before the first step.
 */
#include "engine/tween/Tweens.h"

#include "engine/tween/TweenRunner.h"

#include <algorithm>

namespace engine {
namespace {

TweenRunner& Runner() {
    return Engine::Current().GetSystem<TweenRunner>();
}

TweenSlot& Make(TweenKind kind, Object* target, float duration, TweenId& id) {
    TweenRunner& runner = Runner();
    id = runner.Create(kind, target, duration);
    // The id was issued just now, so the lookup finds its slot.
    return *runner.Find(id);
}

Tween Vector(TweenKind kind, Transform& target, Vector3 end, float duration) {
    TweenId id;
    Make(kind, &target, duration, id).To = end;
    return Tween(id);
}

} // namespace

Tween Tweens::Move(Transform& target, Vector3 end, float duration) {
    return Vector(TweenKind::Move, target, end, duration);
}

Tween Tweens::LocalMove(Transform& target, Vector3 end, float duration) {
    return Vector(TweenKind::LocalMove, target, end, duration);
}

Tween Tweens::Scale(Transform& target, Vector3 end, float duration) {
    return Vector(TweenKind::Scale, target, end, duration);
}

Tween Tweens::PunchScale(Transform& target, Vector3 punch, float duration, int vibrato, float elasticity) {
    TweenId id;
    TweenSlot& s = Make(TweenKind::PunchScale, &target, duration, id);
    s.Punch = punch;
    // Swings per second for now; the runner turns this into a segment count at the start.
    s.Count = std::max(vibrato, 0);
    s.Elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    return Tween(id);
}

Tween Tweens::Jump(Transform& target, Vector3 end, float power, int jumps, float duration) {
    TweenId id;
    TweenSlot& s = Make(TweenKind::Jump, &target, duration, id);
    s.To = end;
    s.Power = power;
    // At least one arc, even when zero or fewer are asked for.
    s.Count = std::max(jumps, 1);
    return Tween(id);
}

Tween Tweens::LocalRotate(Transform& target, Quaternion end, float duration) {
    TweenId id;
    // The runner's slerp takes the dot product as a cosine, which needs unit quaternions.
    Make(TweenKind::LocalRotate, &target, duration, id).ToRotation = end.Normalized();
    return Tween(id);
}

Tween Tweens::Fade(Object& target, AlphaAccess access, float end, float duration) {
    // Checked before a slot is claimed, so a refused fade leaves nothing behind in the runner.
    if (access.Get == nullptr || access.Set == nullptr)
        throw ArgumentException("An alpha fade needs both a getter and a setter");
    TweenId id;
    TweenSlot& s = Make(TweenKind::Alpha, &target, duration, id);
    s.Alpha = access;
    s.To.x = end;
    return Tween(id);
}

engine::Sequence Tweens::Sequence() {
    TweenId id;
    // Duration 0 is a placeholder; the runner measures the length from the inserted tweens when
    // the sequence starts.
    Make(TweenKind::Sequence, nullptr, 0, id);
    return engine::Sequence(id);
}

} // namespace engine

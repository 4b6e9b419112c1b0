/*
 * Steps pooled tween slots once per late update and writes the eased values into their targets. A
 * pass drives the top-level slots in creation order, and a sequence drives its children on its own
 * timeline. Ending a tween marks its slot finished and raises its generation, which makes its
 * handles stale at once. The slot is cleared and recycled only at the end of a pass, so callbacks
 * may start, kill or insert tweens while the pass still holds references to slots. After running
 * callbacks, the driving code compares generations to learn whether its slot ended meanwhile.
 */
#include "engine/tween/TweenRunner.h"

#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Starts at 1 so that a default TweenId, whose runner is 0, matches no runner.
std::uint32_t g_nextRunnerId = 1;

// Accepts t outside [0, 1], which back and elastic eases produce: the sine weights then turn past
// either end.
Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Quaternion::Dot(a, b);
    // q and -q are the same rotation; flipping one of them takes the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly equal rotations make sin(theta) close to 0, so a normalized linear blend avoids
    // dividing by it.
    if (d > 0.9995f)
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .Normalized();
    const float theta = std::acos(std::min(d, 1.0f)), s = std::sin(theta);
    const float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .Normalized();
}

/// Height of the jump arcs at eased progress `e`: a parabola from 0 to 1 and back per jump.
float JumpArc(float e, int jumps) {
    const float x = e * static_cast<float>(jumps);
    // Floor keeps f in [0, 1) even when an ease dips below 0. With 2 jumps, e = 0.25 gives f = 0.5
    // and height 1, while e = 0.5 gives f = 0, the landing between the jumps.
    const float f = x - std::floor(x);
    return 4 * f * (1 - f);
}

/// The punch's turning points: the punch, then swings of decaying size on alternate sides, then rest.
Vector3 PunchPoint(const TweenSlot& s, int i) {
    // With 5 points and elasticity 1 the factors on the punch are 1, -0.8, 0.6, -0.4 and 0. Index
    // -1 stands for the rest position before the first segment.
    const int n = s.Count;
    if (i < 0 || i >= n - 1)
        return Vector3::Zero();
    if (i == 0)
        return s.Punch;
    const float amplitude = static_cast<float>(n - i) / static_cast<float>(n);
    return i % 2 == 1 ? s.Punch * (-s.Elasticity * amplitude) : s.Punch * amplitude;
}

/// Offset of a punch at linear progress `p`; segments get longer as the swings decay.
Vector3 PunchOffset(const TweenSlot& s, float p) {
    const int n = s.Count;
    // Segment i takes (i + 1) / total of the time: with 4 segments the total is 10 and the lengths
    // are 0.1, 0.2, 0.3 and 0.4.
    const float total = static_cast<float>(n) * static_cast<float>(n + 1) / 2;
    float start = 0;
    for (int i = 0; i < n; ++i) {
        const float length = static_cast<float>(i + 1) / total;
        // The last segment takes whatever is left, so rounding in the summed lengths cannot leave
        // p without a segment.
        if (p <= start + length || i == n - 1) {
            const float u = std::clamp((p - start) / length, 0.0f, 1.0f);
            return Vector3::Lerp(PunchPoint(s, i - 1), PunchPoint(s, i), Evaluate(s.EaseType, u));
        }
        start += length;
    }
    return Vector3::Zero();
}

bool IsTransformKind(TweenKind kind) {
    return kind != TweenKind::Alpha && kind != TweenKind::Sequence;
}

} // namespace

TweenRunner::TweenRunner(Engine& engine)
    : _engine(engine), _runnerId(g_nextRunnerId++), _done(std::make_shared<CompletionState>()) {
    // Completed from the outset, so a wait on a stale id continues at once.
    _done->Completed = true;
}

TweenRunner::~TweenRunner() = default;

TweenRunner* TweenRunner::Current() {
    return Engine::HasCurrent() ? Engine::Current().FindSystem<TweenRunner>() : nullptr;
}

int TweenRunner::ActiveCount() const {
    // Slots that ended or joined a sequence stay listed until the next pass prunes them, hence the
    // filter.
    return static_cast<int>(std::count_if(_active.begin(), _active.end(), [&](std::uint32_t index) {
        const TweenSlot& s = *_slots[index];
        return s.InUse && !s.Finished && s.Parent < 0;
    }));
}

TweenId TweenRunner::Create(TweenKind kind, Object* target, float duration) {
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_slots.size());
        // Slots are held by pointer so that growing the vector, for instance from a callback,
        // leaves references to existing slots valid.
        _slots.push_back(std::make_unique<TweenSlot>());
    }
    TweenSlot& s = *_slots[index];
    s.InUse = true;
    s.Kind = kind;
    s.Duration = duration > 0 ? duration : 0.0f; // NaN and negative: no duration
    s.CreatedFrame = _engine.FrameCount();
    s.Target = Ref<Object>(target);
    s.Context = Ref<const Object>(World::CurrentContext());
    _active.push_back(index);
    return IdOf(index);
}

TweenSlot* TweenRunner::Find(TweenId id) {
    if (id.Runner != _runnerId || id.Index >= _slots.size())
        return nullptr;
    // A recycled slot is in use again under a higher generation, so an old id fails the last test.
    TweenSlot& s = *_slots[id.Index];
    if (!s.InUse || s.Finished || s.Generation != id.Generation)
        return nullptr;
    return &s;
}

void TweenRunner::Kill(TweenId id) {
    if (Find(id) != nullptr)
        Stop(id.Index);
}

void TweenRunner::Insert(TweenId sequence, float atSeconds, TweenId tween) {
    TweenSlot* seq = Find(sequence);
    TweenSlot* child = Find(tween);
    if (seq == nullptr || child == nullptr)
        return;
    if (seq->Kind != TweenKind::Sequence)
        throw InvalidOperationException("Insert needs a sequence");
    if (child->Kind == TweenKind::Sequence)
        throw NotSupportedException("A sequence cannot be inserted into a sequence");
    // Written as a negation so that NaN is rejected too.
    if (!(atSeconds >= 0))
        throw ArgumentException("A sequence insert needs a time of zero or more seconds");
    if (seq->Started)
        throw InvalidOperationException("Tweens can only be inserted into a sequence before it starts");
    if (child->Parent >= 0)
        throw InvalidOperationException("The tween already belongs to a sequence");
    // Elapsed above 0 catches a tween that has already been stepped but is still in its delay.
    if (child->Started || child->Elapsed > 0)
        throw InvalidOperationException("A tween that has started cannot join a sequence");
    // The child stays in the active list until the end of the next pass; having a parent is what
    // makes the pass skip it, so it is not driven twice.
    child->Parent = static_cast<std::int32_t>(sequence.Index);
    child->InsertAt = atSeconds;
    if (child->Loops < 0)
        child->Loops = 1;
    const auto childIndex = static_cast<std::int32_t>(tween.Index);
    if (seq->LastChild < 0)
        seq->FirstChild = childIndex;
    else
        _slots[seq->LastChild]->NextSibling = childIndex;
    seq->LastChild = childIndex;
}

CompletionSource::Awaiter TweenRunner::Wait(TweenId id, CancellationToken token) {
    TweenSlot* s = Find(id);
    if (s == nullptr)
        return CompletionSource::Awaiter(_done, std::move(token));
    // Made at the first wait, so a tween that nobody awaits never needs one.
    if (!s->Completion)
        s->Completion.emplace();
    return s->Completion->Wait(std::move(token));
}

void TweenRunner::OnLateUpdate(float deltaTime) {
    const long long frame = _engine.FrameCount();
    // Tweens started during the pass (from callbacks) join it at their first, zero-length step.
    for (std::size_t i = 0; i < _active.size(); ++i) {
        // The loop goes by index because a callback that creates a tween can reallocate the list.
        const std::uint32_t index = _active[i];
        TweenSlot& s = *_slots[index];
        if (!s.InUse || s.Finished || s.Parent >= 0)
            continue;
        // The frame's delta covers time before a tween created in this frame existed, so its first
        // step is 0 and shows the start value.
        const double step = s.CreatedFrame == frame ? 0.0 : static_cast<double>(deltaTime);
        Drive(index, s.Elapsed + step);
    }
    // Ended slots must leave this list before Create can hand them out again; otherwise a reused
    // index would be listed twice and stepped twice per frame.
    std::erase_if(_active, [&](std::uint32_t index) {
        const TweenSlot& s = *_slots[index];
        return !s.InUse || s.Finished || s.Parent >= 0;
    });
    for (std::uint32_t index : _finished)
        Release(index);
    _finished.clear();
}

bool TweenRunner::Alive(const TweenSlot& s) const {
    if (s.HasLink && s.Link.Get() == nullptr)
        return false;
    // A sequence has no target of its own; DriveSequence checks those of its children.
    return s.Kind == TweenKind::Sequence || s.Target.Get() != nullptr;
}

bool TweenRunner::Drive(std::uint32_t index, double elapsed) {
    TweenSlot& s = *_slots[index];
    // MarkFinished raises the generation, so a difference later on means the slot ended during a
    // callback.
    const std::uint32_t generation = s.Generation;
    if (!Alive(s)) {
        Stop(index);
        return false;
    }
    s.Elapsed = elapsed;
    try {
        if (!s.Started) {
            if (s.Elapsed < s.Delay)
                return true;
            // Set before the callback runs, so that from then on Insert refuses this sequence or
            // tween.
            s.Started = true;
            Begin(s);
            Invoke(s, s.StartCallback);
            if (s.Generation != generation)
                return false;
            // The start callback may have destroyed the target or the linked owner.
            if (!Alive(s)) {
                Stop(index);
                return false;
            }
        }
        const double local = s.Elapsed - s.Delay;
        if (s.Kind == TweenKind::Sequence)
            return DriveSequence(index, local);

        const double total =
            s.Loops < 0 ? std::numeric_limits<double>::infinity() : static_cast<double>(s.Duration) * s.Loops;
        if (s.Duration <= 0 || local >= total) {
            // An even number of yoyo loops ends on a backward one: 2 loops go there and back, so
            // the final progress is 0.
            const bool backAtStart = s.Loop == LoopType::Yoyo && s.Loops > 0 && s.Loops % 2 == 0;
            Apply(s, backAtStart ? 0.0f : 1.0f);
            Complete(index);
            return false;
        }
        // With duration 2 and local time 3.5, loop is 1 and t is 0.75; under yoyo the odd loop
        // runs backwards and t becomes 0.25.
        const double loop = std::floor(local / s.Duration);
        float t = static_cast<float>((local - loop * s.Duration) / s.Duration);
        if (s.Loop == LoopType::Yoyo && std::fmod(loop, 2.0) == 1.0)
            t = 1 - t;
        Apply(s, t);
        return true;
    } catch (const std::exception& e) {
        // A target whose setter fails: report it and stop this tween only.
        const Object* context = s.Target.Get();
        World::ReportException(context != nullptr ? context : s.Context.Get(), e);
        if (s.Generation == generation)
            Stop(index);
        return false;
    }
}

bool TweenRunner::DriveSequence(std::uint32_t index, double local) {
    TweenSlot& s = *_slots[index];
    const std::uint32_t generation = s.Generation;
    // A sequence with children stops once all their targets are gone. Finished children still
    // count, as they keep their target until release. An empty sequence skips this and completes.
    if (s.FirstChild >= 0) {
        bool anyTarget = false;
        for (std::int32_t c = s.FirstChild; c >= 0 && !anyTarget; c = _slots[c]->NextSibling)
            anyTarget = _slots[c]->Target.Get() != nullptr;
        if (!anyTarget) {
            Stop(index); // stops with its targets
            return false;
        }
    }
    // Infinite time sends a child straight to its final value, even one that starts only on this
    // frame.
    const bool ends = local >= s.SequenceDuration;
    for (std::int32_t c = s.FirstChild; c >= 0; c = _slots[c]->NextSibling) {
        const TweenSlot& child = *_slots[c];
        if (child.Finished || local < child.InsertAt)
            continue;
        // On the last frame every child completes, whatever the rounding of its own end.
        Drive(static_cast<std::uint32_t>(c),
              ends ? std::numeric_limits<double>::infinity() : local - child.InsertAt);
        // A callback of the child may have killed the whole sequence.
        if (s.Generation != generation)
            return false;
    }
    if (!ends)
        return true;
    // Comes after the children, so their completion callbacks run before the sequence's own.
    Complete(index);
    return false;
}

void TweenRunner::Begin(TweenSlot& s) {
    if (s.Kind == TweenKind::Sequence) {
        double duration = 0;
        for (std::int32_t c = s.FirstChild; c >= 0; c = _slots[c]->NextSibling) {
            const TweenSlot& child = *_slots[c];
            // A child inserted at 1 with delay 0.5 and 2 loops of 2 seconds ends at 5.5; the
            // latest end is the sequence's length.
            duration = std::max(duration, static_cast<double>(child.InsertAt) + child.Delay +
                                              static_cast<double>(child.Duration) * std::max(1, child.Loops));
        }
        s.SequenceDuration = duration;
        return;
    }
    if (s.Kind == TweenKind::Alpha) {
        // An alpha fade keeps its single value in the x components.
        s.From.x = s.Alpha.Get(*s.Target.Get());
        if (s.Relative)
            s.To.x += s.From.x;
        return;
    }
    // Create accepts any Object, so this cast relies on callers passing a Transform for these
    // kinds, as Tweens does.
    auto& t = static_cast<Transform&>(*s.Target.Get());
    switch (s.Kind) {
    case TweenKind::Move:
    case TweenKind::Jump:
        s.From = t.Position();
        break;
    case TweenKind::LocalMove:
        s.From = t.LocalPosition();
        break;
    case TweenKind::Scale:
    case TweenKind::PunchScale:
        s.From = t.LocalScale();
        break;
    case TweenKind::LocalRotate:
        s.FromRotation = t.LocalRotation();
        break;
    default:
        break;
    }
    if (s.Relative && s.Kind != TweenKind::PunchScale && s.Kind != TweenKind::LocalRotate)
        s.To = s.From + s.To;
    // Turns swings per second into segments: 10 over 0.5 seconds gives 5. Two is the least that
    // can go out and come back.
    if (s.Kind == TweenKind::PunchScale)
        s.Count = std::max(2, static_cast<int>(static_cast<float>(s.Count) * s.Duration));
}

void TweenRunner::Apply(TweenSlot& s, float progress) {
    // Needs a live target; Drive handles sequences before it gets here.
    Object& target = *s.Target.Get();
    if (s.Kind == TweenKind::Alpha) {
        const float e = Evaluate(s.EaseType, progress);
        s.Alpha.Set(target, s.From.x + (s.To.x - s.From.x) * e);
        return;
    }
    if (!IsTransformKind(s.Kind))
        return;
    auto& t = static_cast<Transform&>(target);
    // Takes linear progress because PunchOffset eases each segment separately.
    if (s.Kind == TweenKind::PunchScale) {
        t.SetLocalScale(s.From + PunchOffset(s, progress));
        return;
    }
    const float e = Evaluate(s.EaseType, progress);
    switch (s.Kind) {
    case TweenKind::Move:
        t.SetPosition(Vector3::Lerp(s.From, s.To, e));
        break;
    case TweenKind::LocalMove:
        t.SetLocalPosition(Vector3::Lerp(s.From, s.To, e));
        break;
    case TweenKind::Scale:
        t.SetLocalScale(Vector3::Lerp(s.From, s.To, e));
        break;
    case TweenKind::Jump:
        // At e = 1 the arc is 0, so the jump lands exactly on the end value.
        t.SetPosition(Vector3::Lerp(s.From, s.To, e) + Vector3::Up() * (s.Power * JumpArc(e, s.Count)));
        break;
    case TweenKind::LocalRotate:
        // The exact end is used at 1, free of rounding from the blend.
        t.SetLocalRotation(e == 1 ? s.ToRotation : SlerpUnclamped(s.FromRotation, s.ToRotation, e));
        break;
    default:
        break;
    }
}

void TweenRunner::Invoke(const TweenSlot& s, const std::function<void()>& callback) {
    if (!callback)
        return;
    const Object* context = s.Context.Get();
    if (context == nullptr)
        context = s.Target.Get();
    CallbackScope scope(context);
    // Caught here so that a failing callback is reported without stopping the tween, as Drive's
    // own handler would.
    try {
        callback();
    } catch (const std::exception& e) {
        World::ReportException(context, e);
    }
}

void TweenRunner::MarkFinished(std::uint32_t index) {
    TweenSlot& s = *_slots[index];
    if (s.Finished)
        return;
    s.Finished = true;
    ++s.Generation; // handles go stale
    // Children are not queued, because releasing their sequence releases them too.
    if (s.Parent < 0)
        _finished.push_back(index);
}

void TweenRunner::Complete(std::uint32_t index) {
    TweenSlot& s = *_slots[index];
    // Marked first, so inside its own callback the tween is already inactive and killing it does
    // nothing.
    MarkFinished(index);
    // Callbacks stay in the slot until it is released after the pass, so a callback may end its own tween.
    Invoke(s, s.CompleteCallback);
    if (s.Completion) {
        s.Completion->Complete();
        s.Completion.reset();
    }
}

void TweenRunner::Stop(std::uint32_t index) {
    TweenSlot& s = *_slots[index];
    if (s.Finished)
        return;
    MarkFinished(index);
    s.Completion.reset(); // awaiting tasks end at their wait
    for (std::int32_t c = s.FirstChild; c >= 0; c = _slots[c]->NextSibling)
        Stop(static_cast<std::uint32_t>(c));
}

void TweenRunner::Release(std::uint32_t index) {
    TweenSlot& s = *_slots[index];
    for (std::int32_t c = s.FirstChild; c >= 0;) {
        // Read before the call, which resets the child's sibling link.
        const std::int32_t next = _slots[c]->NextSibling;
        Release(static_cast<std::uint32_t>(c));
        c = next;
    }
    s.FirstChild = s.LastChild = s.NextSibling = -1;
    s.StartCallback = nullptr;
    s.CompleteCallback = nullptr;
    s.Completion.reset();
    s.Target = {};
    s.Link = {};
    s.Context = {};
    s.Alpha = {};
    // Generation is deliberately not reset with the rest: going back to an earlier value would
    // bring old handles to life.
    s.InUse = s.Started = s.Finished = s.Relative = s.HasLink = false;
    s.Kind = TweenKind::Move;
    s.EaseType = Ease::Unset;
    s.Loop = LoopType::Restart;
    s.Loops = 1;
    s.Duration = s.Delay = s.InsertAt = s.Power = s.Elasticity = 0;
    s.Elapsed = s.SequenceDuration = 0;
    s.Count = 0;
    s.Parent = -1;
    s.From = s.To = s.Punch = Vector3::Zero();
    s.FromRotation = s.ToRotation = Quaternion::Identity();
    _free.push_back(index);
}

} // namespace engine

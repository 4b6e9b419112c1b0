// Animation clips: named assets with a duration, a loop flag and keyframed curves on the local position,
// rotation and scale of the animated object's children. Filled from code or from content; players share
// them through shared_ptr.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Transform;
class FieldVisitor;
struct EnumName;

enum class ClipProperty { LocalPosition, LocalRotation, LocalScale };
std::span<const EnumName> EnumNames(ClipProperty);

/// One keyframe: a time in seconds from the clip's start and a value (Euler degrees for rotations).
struct ClipKey {
    float Time = 0;
    Vector3 Value;

    void Reflect(FieldVisitor& v);
};

/// Keys of one property of one transform, found by its path of child names from the animated object
/// ("Body/ArmL"; empty: the object itself). Values between keys are interpolated linearly.
struct ClipCurve {
    std::string Path;
    ClipProperty Property = ClipProperty::LocalPosition;
    std::vector<ClipKey> Keys; // in time order

    ClipCurve() = default;
    ClipCurve(std::string path, ClipProperty property, std::vector<ClipKey> keys)
        : Path(std::move(path)), Property(property), Keys(std::move(keys)) {}

    /// The value at `time`: the first key's before it, the last key's after the last.
    Vector3 Evaluate(float time) const {
        std::size_t segment = 0;
        return Evaluate(time, segment);
    }
    /// The same value, looked up first between the keys `segment` and `segment + 1`, where a clip playing on
    /// mostly finds it; `segment` is set to the pair used.
    Vector3 Evaluate(float time, std::size_t& segment) const;
    /// A rotation curve's value at `time` as a rotation: its keys held as rotations, turned between at an
    /// even pace (the shortest way), with no trigonometry per sample. Call Prepare first.
    Quaternion EvaluateRotation(float time, std::size_t& segment) const;
    /// Works out the rotation keys from the keys (again when their number or storage changed).
    void Prepare() const;
    void Reflect(FieldVisitor& v);

private:
    /// From one key's rotation towards the next: at a fraction f of the way, From cos(f Angle) + Towards
    /// sin(f Angle).
    struct Turn {
        Quaternion From, Towards;
        float Angle = 0;
        float Start = 0, InverseSpan = 0; // the first key's time, one over the time to the next
    };
    /// The pair of keys around `time` (inside the keys): the last at or before it and the first after it.
    std::size_t SearchSegment(float time) const;
    mutable std::vector<Quaternion> _rotations; // per key
    mutable std::vector<Turn> _turns;           // per pair of keys
    mutable const ClipKey* _preparedFor = nullptr;
    mutable std::size_t _preparedCount = 0;
};

class AnimationClip {
public:
    std::string Name;
    float Duration = 0; // seconds
    bool Loop = false;
    std::vector<ClipCurve> Curves;

    AnimationClip() = default;
    AnimationClip(std::string name, float duration, bool loop)
        : Name(std::move(name)), Duration(duration), Loop(loop) {}

    /// Adds a curve and returns it.
    ClipCurve& AddCurve(std::string path, ClipProperty property, std::vector<ClipKey> keys);
    /// Where in the clip a state is after `elapsed` seconds: wrapped when looping, held at the ends
    /// otherwise.
    float LocalTime(double elapsed) const;
    /// ArgumentException naming the clip and the curve for a negative duration or keys out of time order;
    /// prepares the rotation curves.
    void Validate() const;
    void Reflect(FieldVisitor& v);
};

namespace clip_detail {

// Sine and cosine of an angle from 0 to pi / 2 (a turn between two keys, halved, the shortest way), from
// their series: within a few units in the last place of a float there.
inline float SineOfTurn(float x) {
    const float x2 = x * x;
    return x *
           (1 + x2 * (-1.0f / 6 + x2 * (1.0f / 120 + x2 * (-1.0f / 5040 +
                                                           x2 * (1.0f / 362880 + x2 * (-1.0f / 39916800))))));
}
inline float CosineOfTurn(float x) {
    const float x2 = x * x;
    return 1 + x2 * (-0.5f + x2 * (1.0f / 24 + x2 * (-1.0f / 720 +
                                                     x2 * (1.0f / 40320 + x2 * (-1.0f / 3628800 +
                                                                                x2 * (1.0f / 479001600))))));
}

} // namespace clip_detail

inline Vector3 ClipCurve::Evaluate(float time, std::size_t& segment) const {
    const std::size_t count = Keys.size();
    // Mostly still between the keys of the last sample.
    if (!(segment + 1 < count && Keys[segment].Time <= time && time < Keys[segment + 1].Time)) {
        if (count == 0)
            return {};
        if (!(time > Keys.front().Time)) // before the first key, or not a number
            return Keys.front().Value;
        if (time >= Keys.back().Time)
            return Keys.back().Value;
        segment = SearchSegment(time);
    }
    const ClipKey& a = Keys[segment];
    const ClipKey& b = Keys[segment + 1];
    const float span = b.Time - a.Time;
    return span > 0 ? Vector3::Lerp(a.Value, b.Value, (time - a.Time) / span) : b.Value;
}

inline Quaternion ClipCurve::EvaluateRotation(float time, std::size_t& segment) const {
    const std::size_t count = Keys.size();
    if (!(segment + 1 < count && Keys[segment].Time <= time && time < Keys[segment + 1].Time)) {
        if (count == 0)
            return Quaternion::Euler(Vector3{});
        if (!(time > Keys.front().Time)) // before the first key, or not a number
            return _rotations.front();
        if (time >= Keys.back().Time)
            return _rotations.back();
        segment = SearchSegment(time);
    }
    const Turn& turn = _turns[segment];
    if (turn.Angle == 0)
        return turn.From;
    const float angle = turn.Angle * ((time - turn.Start) * turn.InverseSpan);
    const float c = clip_detail::CosineOfTurn(angle), s = clip_detail::SineOfTurn(angle);
    return {turn.From.x * c + turn.Towards.x * s, turn.From.y * c + turn.Towards.y * s,
            turn.From.z * c + turn.Towards.z * s, turn.From.w * c + turn.Towards.w * s};
}

/// Finds the transform at `path` (child names joined by '/') under `root`, or nullptr.
Transform* FindByPath(Transform& root, std::string_view path);

} // namespace engine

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
    };
    std::size_t Segment(float time, std::size_t segment) const;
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

/// Writes one sampled curve value to a transform.
void ApplyCurveValue(Transform& target, ClipProperty property, Vector3 value);

/// Finds the transform at `path` (child names joined by '/') under `root`, or nullptr.
Transform* FindByPath(Transform& root, std::string_view path);

} // namespace engine

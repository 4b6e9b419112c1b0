/*
 * Describes keyed animation clips to the content system, checks them, and turns play time into
 * clip time and key positions. Validate makes sure that keys are in time order, which
 * SearchSegment's binary search depends on, and then has Prepare turn the Euler keys of rotation
 * curves into ready-made turns between neighbouring keys. Prepare is const but fills a cache in
 * the curve, rebuilt when the address or count of the keys changes.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Reflection.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

const char* PropertyName(ClipProperty property) {
    switch (property) {
    case ClipProperty::LocalPosition:
        return "LocalPosition";
    case ClipProperty::LocalRotation:
        return "LocalRotation";
    case ClipProperty::LocalScale:
        return "LocalScale";
    }
    return "?";
}

constexpr EnumName PropertyNames[] = {{"LocalPosition", 0}, {"LocalRotation", 1}, {"LocalScale", 2}};

} // namespace

std::span<const EnumName> EnumNames(ClipProperty) {
    return PropertyNames;
}

void ClipKey::Reflect(FieldVisitor& v) {
    v("Time", Time);
    v("Value", Value);
}

void ClipCurve::Reflect(FieldVisitor& v) {
    v("Path", Path);
    v("Property", Property);
    v("Keys", Keys);
}

void AnimationClip::Reflect(FieldVisitor& v) {
    v("Name", Name);
    v("Duration", Duration);
    v("Loop", Loop);
    v("Curves", Curves);
}

// Gives the last key at or before the time: with keys at 0, 1, 1 and 2, time 1 gives index 2. The
// time must not lie before the first key, or the subtraction wraps round.
std::size_t ClipCurve::SearchSegment(float time) const {
    auto next = std::upper_bound(Keys.begin(), Keys.end(), time,
                                 [](float t, const ClipKey& key) { return t < key.Time; });
    return static_cast<std::size_t>(next - Keys.begin()) - 1;
}

void ClipCurve::Prepare() const {
    if (_preparedFor == Keys.data() && _preparedCount == Keys.size() && _rotations.size() == Keys.size())
        return;
    _rotations.resize(Keys.size());
    _turns.resize(Keys.size() > 1 ? Keys.size() - 1 : 0);
    for (std::size_t i = 0; i < Keys.size(); ++i)
        _rotations[i] = Quaternion::Euler(Keys[i].Value);
    for (std::size_t i = 0; i + 1 < Keys.size(); ++i) {
        const Quaternion a = _rotations[i];
        Quaternion b = _rotations[i + 1];
        float d = Quaternion::Dot(a, b);
        // A quaternion and its negative are the same rotation, so flipping the local copy changes
        // the path but not the end pose.
        if (d < 0) { // the shortest way
            b = {-b.x, -b.y, -b.z, -b.w};
            d = -d;
        }
        Turn& turn = _turns[i];
        turn.From = a;
        turn.Start = Keys[i].Time;
        const float span = Keys[i + 1].Time - Keys[i].Time;
        // Neighbouring keys may share a time, as Validate accepts; 0 avoids the division by zero.
        turn.InverseSpan = span > 0 ? 1 / span : 0;
        // The part of b at right angles to a: its length m is the sine of the angle between them,
        // d the cosine. A 90 degree turn gives 0.707 for both, so Angle is 0.785, half the turn in
        // radians.
        const Quaternion rest{b.x - a.x * d, b.y - a.y * d, b.z - a.z * d, b.w - a.w * d};
        const float m = std::sqrt(Quaternion::Dot(rest, rest));
        // Nearly equal rotations leave no direction to normalise, so the turn just holds From.
        if (d >= 1 || m < 1e-7f) {
            turn.Towards = {};
            turn.Angle = 0;
        } else {
            turn.Towards = {rest.x / m, rest.y / m, rest.z / m, rest.w / m};
            turn.Angle = std::atan2(m, d);
        }
    }
    _preparedFor = Keys.data();
    _preparedCount = Keys.size();
}

ClipCurve& AnimationClip::AddCurve(std::string path, ClipProperty property, std::vector<ClipKey> keys) {
    return Curves.emplace_back(std::move(path), property, std::move(keys));
}

float AnimationClip::LocalTime(double elapsed) const {
    if (!(Duration > 0))
        return 0;
    const double duration = Duration;
    if (Loop) {
        // fmod keeps the sign of the elapsed time: -0.5 in a clip of 2 gives -0.5, moved up to
        // 1.5.
        double t = std::fmod(elapsed, duration);
        if (t < 0)
            t += duration;
        return static_cast<float>(t);
    }
    return static_cast<float>(std::clamp(elapsed, 0.0, duration));
}

void AnimationClip::Validate() const {
    // The negated test also rejects NaN.
    if (!(Duration >= 0))
        throw ArgumentException("Clip '" + Name + "': Duration must be zero or more");
    for (std::size_t i = 0; i < Curves.size(); ++i) {
        const ClipCurve& c = Curves[i];
        const bool ordered = std::is_sorted(
            c.Keys.begin(), c.Keys.end(), [](const ClipKey& a, const ClipKey& b) { return a.Time < b.Time; });
        if (!ordered)
            throw ArgumentException("Clip '" + Name + "', curve " + std::to_string(i) + " ('" + c.Path +
                                    "' " + PropertyName(c.Property) + "): keys out of time order");
        if (c.Property == ClipProperty::LocalRotation)
            c.Prepare();
    }
}

// An empty path gives the root and empty names are skipped, so "A//B" means "A/B"; a name that
// isn't found ends the walk with null.
Transform* FindByPath(Transform& root, std::string_view path) {
    Transform* current = &root;
    while (!path.empty() && current != nullptr) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        current = name.empty() ? current : current->Find(name);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return current;
}

} // namespace engine

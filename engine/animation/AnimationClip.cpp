/*
 * Samples keyframed curves, writes the values to transforms and names the clip fields for
 * serialization. LocalTime maps elapsed time into the clip, Evaluate interpolates a curve at that
 * time, and ApplyCurveValue sets the result on a transform such as FindByPath returns for the
 * curve's path. Evaluate's search needs keys in time order; AddCurve stores them unchecked and
 * Validate tests them.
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

// The numbers must follow the order of the ClipProperty enumerators.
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

// `segment` is a hint that the caller keeps between calls. A stale one, or one past the last key,
// fails the test below and is replaced by a binary search. The early returns leave it unchanged.
Vector3 ClipCurve::Evaluate(float time, std::size_t& segment) const {
    if (Keys.empty())
        return {};
    if (time <= Keys.front().Time)
        return Keys.front().Value;
    if (time >= Keys.back().Time)
        return Keys.back().Value;
    // The pair around `time`: the last key at or before it and the first after it.
    if (!(segment + 1 < Keys.size() && Keys[segment].Time <= time && time < Keys[segment + 1].Time)) {
        // Time is strictly inside the key range here, so there is a key on both sides. With keys
        // at 0, 1 and 2 and time 1.5, the search finds index 2 and the segment becomes 1.
        auto next = std::upper_bound(Keys.begin(), Keys.end(), time,
                                     [](float t, const ClipKey& key) { return t < key.Time; });
        segment = static_cast<std::size_t>(next - Keys.begin()) - 1;
    }
    const ClipKey& a = Keys[segment];
    const ClipKey& b = Keys[segment + 1];
    const float span = b.Time - a.Time;
    // Keys at 1 and 2 with values 10 and 20 give 12.5 at time 1.25. The test on span prevents a
    // division by zero.
    return span > 0 ? Vector3::Lerp(a.Value, b.Value, (time - a.Time) / span) : b.Value;
}

// The returned reference lasts until the next curve is added, which may move the vector's storage.
ClipCurve& AnimationClip::AddCurve(std::string path, ClipProperty property, std::vector<ClipKey> keys) {
    Curves.push_back(ClipCurve{std::move(path), property, std::move(keys)});
    return Curves.back();
}

float AnimationClip::LocalTime(double elapsed) const {
    // Zero, negative and NaN durations all end here, before fmod could divide by them.
    if (!(Duration > 0))
        return 0;
    const double duration = Duration;
    if (Loop) {
        double t = std::fmod(elapsed, duration);
        // fmod keeps the sign of its first argument: with a duration of 2, -0.5 stays -0.5 and
        // becomes 1.5 here, while 5 wraps to 1.
        if (t < 0)
            t += duration;
        return static_cast<float>(t);
    }
    return static_cast<float>(std::clamp(elapsed, 0.0, duration));
}

void AnimationClip::Validate() const {
    // Written as a negation so that NaN is rejected too.
    if (!(Duration >= 0))
        throw ArgumentException("Clip '" + Name + "': Duration must be zero or more");
    for (std::size_t i = 0; i < Curves.size(); ++i) {
        const ClipCurve& c = Curves[i];
        // Keys with equal times pass, which allows a jump in value.
        const bool ordered = std::is_sorted(
            c.Keys.begin(), c.Keys.end(), [](const ClipKey& a, const ClipKey& b) { return a.Time < b.Time; });
        if (!ordered)
            throw ArgumentException("Clip '" + Name + "', curve " + std::to_string(i) + " ('" + c.Path +
                                    "' " + PropertyName(c.Property) + "): keys out of time order");
    }
}

void ApplyCurveValue(Transform& target, ClipProperty property, Vector3 value) {
    switch (property) {
    case ClipProperty::LocalPosition:
        target.SetLocalPosition(value);
        break;
    case ClipProperty::LocalRotation:
        // The three angles were interpolated separately, in degrees, and become a quaternion only
        // now.
        target.SetLocalRotation(Quaternion::Euler(value));
        break;
    case ClipProperty::LocalScale:
        target.SetLocalScale(value);
        break;
    }
}

// Descends one child name per round. An empty path returns the root, empty names are skipped
// ("Body//ArmL" equals "Body/ArmL"), and a missing child ends the walk with nullptr.
Transform* FindByPath(Transform& root, std::string_view path) {
    Transform* current = &root;
    while (!path.empty() && current != nullptr) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        current = name.empty() ? current : current->Find(name);
        // The last name has no slash. Without this case npos + 1 would wrap to 0 and the same name
        // would be looked up again.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return current;
}

} // namespace engine

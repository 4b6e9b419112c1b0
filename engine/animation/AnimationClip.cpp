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

std::size_t ClipCurve::Segment(float time, std::size_t segment) const {
    // The pair around `time`: the last key at or before it and the first after it.
    if (segment + 1 < Keys.size() && Keys[segment].Time <= time && time < Keys[segment + 1].Time)
        return segment;
    auto next = std::upper_bound(Keys.begin(), Keys.end(), time,
                                 [](float t, const ClipKey& key) { return t < key.Time; });
    return static_cast<std::size_t>(next - Keys.begin()) - 1;
}

Vector3 ClipCurve::Evaluate(float time, std::size_t& segment) const {
    if (Keys.empty())
        return {};
    if (time <= Keys.front().Time)
        return Keys.front().Value;
    if (time >= Keys.back().Time)
        return Keys.back().Value;
    segment = Segment(time, segment);
    const ClipKey& a = Keys[segment];
    const ClipKey& b = Keys[segment + 1];
    const float span = b.Time - a.Time;
    return span > 0 ? Vector3::Lerp(a.Value, b.Value, (time - a.Time) / span) : b.Value;
}

namespace {

// Sine and cosine of an angle from 0 to pi / 2 (a turn between two keys, halved, the shortest way), from
// their series: within a few units in the last place of a float there.
float SineOfTurn(float x) {
    const float x2 = x * x;
    return x *
           (1 + x2 * (-1.0f / 6 + x2 * (1.0f / 120 + x2 * (-1.0f / 5040 +
                                                           x2 * (1.0f / 362880 + x2 * (-1.0f / 39916800))))));
}
float CosineOfTurn(float x) {
    const float x2 = x * x;
    return 1 + x2 * (-0.5f + x2 * (1.0f / 24 + x2 * (-1.0f / 720 +
                                                     x2 * (1.0f / 40320 + x2 * (-1.0f / 3628800 +
                                                                                x2 * (1.0f / 479001600))))));
}

float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

} // namespace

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
        float d = Dot(a, b);
        if (d < 0) { // the shortest way
            b = {-b.x, -b.y, -b.z, -b.w};
            d = -d;
        }
        Turn& turn = _turns[i];
        turn.From = a;
        const Quaternion rest{b.x - a.x * d, b.y - a.y * d, b.z - a.z * d, b.w - a.w * d};
        const float m = std::sqrt(Dot(rest, rest));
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

Quaternion ClipCurve::EvaluateRotation(float time, std::size_t& segment) const {
    if (Keys.empty())
        return Quaternion::Euler(Vector3{});
    if (time <= Keys.front().Time)
        return _rotations.front();
    if (time >= Keys.back().Time)
        return _rotations.back();
    segment = Segment(time, segment);
    const float from = Keys[segment].Time, span = Keys[segment + 1].Time - from;
    if (!(span > 0))
        return _rotations[segment + 1];
    const Turn& turn = _turns[segment];
    if (turn.Angle == 0)
        return turn.From;
    const float angle = turn.Angle * ((time - from) / span);
    const float c = CosineOfTurn(angle), s = SineOfTurn(angle);
    return {turn.From.x * c + turn.Towards.x * s, turn.From.y * c + turn.Towards.y * s,
            turn.From.z * c + turn.Towards.z * s, turn.From.w * c + turn.Towards.w * s};
}

ClipCurve& AnimationClip::AddCurve(std::string path, ClipProperty property, std::vector<ClipKey> keys) {
    return Curves.emplace_back(std::move(path), property, std::move(keys));
}

float AnimationClip::LocalTime(double elapsed) const {
    if (!(Duration > 0))
        return 0;
    const double duration = Duration;
    if (Loop) {
        double t = std::fmod(elapsed, duration);
        if (t < 0)
            t += duration;
        return static_cast<float>(t);
    }
    return static_cast<float>(std::clamp(elapsed, 0.0, duration));
}

void AnimationClip::Validate() const {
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

void ApplyCurveValue(Transform& target, ClipProperty property, Vector3 value) {
    switch (property) {
    case ClipProperty::LocalPosition:
        target.SetLocalPosition(value);
        break;
    case ClipProperty::LocalRotation:
        target.SetLocalRotation(Quaternion::Euler(value));
        break;
    case ClipProperty::LocalScale:
        target.SetLocalScale(value);
        break;
    }
}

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

// Starting tweens. Each starts playing at once, in scaled time, and knows its target by a weak handle:
// once the target is destroyed the tween stops silently and never touches it. Tween slots are recycled,
// so starting a tween in steady play allocates nothing (callbacks capturing up to two pointers included).
#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"

#include <concepts>
#include <utility>

namespace engine {

/// How an alpha fade reads and writes the alpha of its target.
struct AlphaAccess {
    float (*Get)(const Object& target) = nullptr;
    void (*Set)(Object& target, float alpha) = nullptr;
};

/// Targets with a colour: `GetColor()` or `Color()`, and `SetColor(Color)`.
template <class T>
concept ColorTarget = std::derived_from<T, Object> && requires(T& t, const T& c, Color color) {
    t.SetColor(color);
    requires requires {
        { c.GetColor() } -> std::convertible_to<Color>;
    } || requires {
        { c.Color() } -> std::convertible_to<Color>;
    };
};

/// Targets with an alpha of their own: `Alpha()` and `SetAlpha(float)` (a canvas group).
template <class T>
concept AlphaTarget = std::derived_from<T, Object> && requires(T& t, const T& c) {
    { c.Alpha() } -> std::convertible_to<float>;
    t.SetAlpha(0.0f);
};

class Tweens {
public:
    /// Moves the world position to `end`.
    static Tween Move(Transform& target, Vector3 end, float duration);
    /// Moves the local position to `end` (with SetRelative: by `end` from where the move starts).
    static Tween LocalMove(Transform& target, Vector3 end, float duration);
    /// Scales the local scale to `end`.
    static Tween Scale(Transform& target, Vector3 end, float duration);
    static Tween Scale(Transform& target, float end, float duration) {
        return Scale(target, {end, end, end}, duration);
    }
    /// Shakes the local scale towards `punch` and back, `vibrato` times a second, and ends where it started.
    /// `elasticity` (0 to 1) is how far each swing goes past the start value.
    static Tween PunchScale(Transform& target, Vector3 punch, float duration, int vibrato = 10,
                            float elasticity = 1);
    /// Jumps the world position to `end` in `jumps` arcs of height `power`; it ends exactly at `end`.
    static Tween Jump(Transform& target, Vector3 end, float power, int jumps, float duration);
    /// Turns the local rotation to `end`.
    static Tween LocalRotate(Transform& target, Quaternion end, float duration);
    /// Fades the alpha read and written through `access` to `end`.
    static Tween Fade(Object& target, AlphaAccess access, float end, float duration);
    /// Fades the alpha of a coloured target (Text, Image, WorldText of engine/ui) to `end`.
    template <ColorTarget T>
    static Tween Fade(T& target, float end, float duration) {
        return Fade(static_cast<Object&>(target), ColorAlpha<T>(), end, duration);
    }
    /// Fades a target with an alpha of its own (CanvasGroup of engine/ui) to `end`.
    template <AlphaTarget T>
    static Tween Fade(T& target, float end, float duration) {
        return Fade(static_cast<Object&>(target), OwnAlpha<T>(), end, duration);
    }
    /// An empty sequence, playing from now on; fill it with Insert before its first frame.
    static engine::Sequence Sequence();

    /// Reads and writes the alpha of a target's colour.
    template <ColorTarget T>
    static AlphaAccess ColorAlpha() {
        return {[](const Object& o) { return ColorOf(static_cast<const T&>(o)).a; },
                [](Object& o, float alpha) {
                    T& t = static_cast<T&>(o);
                    engine::Color c = ColorOf(std::as_const(t));
                    c.a = alpha;
                    t.SetColor(c);
                }};
    }
    template <AlphaTarget T>
    static AlphaAccess OwnAlpha() {
        return {[](const Object& o) { return static_cast<float>(static_cast<const T&>(o).Alpha()); },
                [](Object& o, float alpha) { static_cast<T&>(o).SetAlpha(alpha); }};
    }

private:
    template <class T>
    static engine::Color ColorOf(const T& t) {
        if constexpr (requires { t.GetColor(); })
            return t.GetColor();
        else
            return t.Color();
    }
};

} // namespace engine

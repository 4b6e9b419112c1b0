// The global random generator: one seedable PCG32 stream that every random draw of the game shares.
// Main thread only.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Random {
public:
    Random() = delete;

    /// Restarts the generator from `seed`; the same seed always gives the same sequence of draws.
    static void InitState(uint32_t seed);

    /// Uniform float in [min, max], both ends included; a reversed range gives a value in [max, min].
    static float Range(float min, float max);
    /// Uniform int in [min, max), max excluded; returns `min` when max <= min. Covers the whole int range.
    static int Range(int min, int max);
    /// Uniform float in [0, 1], both ends included.
    static float Value();

    /// Uniform point inside the unit circle (magnitude <= 1).
    static Vector2 InsideUnitCircle();
    /// Uniform point inside the unit sphere (magnitude <= 1).
    static Vector3 InsideUnitSphere();
    /// Uniform point on the unit sphere (magnitude 1).
    static Vector3 OnUnitSphere();
    /// Uniformly distributed unit rotation.
    static Quaternion RotationUniform();

    /// Shuffles in place: each index i, in order, is swapped with Range(i, size).
    template <class T>
    static void Shuffle(std::vector<T>& list);

    /// Next raw 32 bits of the stream.
    static uint32_t NextBits();
    /// Maps raw bits to [0, 1]: 0 gives exactly 0, 0xFFFFFFFF exactly 1 (the top 24 bits are used).
    static float UnitFromBits(uint32_t bits);
    /// The float range's mapping of t in [0, 1]: t = 0 gives exactly `min`, t = 1 exactly `max`.
    static float Lerp(float min, float max, float t);
};

template <class T>
void Random::Shuffle(std::vector<T>& list) {
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < count; ++i) {
        int j = Range(i, count);
        using std::swap;
        swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
    }
}

} // namespace engine

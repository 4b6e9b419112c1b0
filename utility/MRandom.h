// Random draws for game code: values, signs, ranges, chance rolls, unit-shape samples, angles, rotations.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace Tessal {

/// Static helpers over the engine's one global generator (engine::Random). Every call draws anew; nothing is
/// cached. Empty or reversed ranges behave as engine::Random::Range does (the int range returns its minimum,
/// so Roll with chanceMax <= 0 draws 0 and succeeds exactly when chance >= 0).
class MRandom {
public:
    MRandom() = default;

    /// Uniform in [0, 1], both ends included.
    static float Value();
    /// +1 when a draw of Value is above 0.5, otherwise -1.
    static float Sign();
    /// The same rule as Sign, with a draw of its own.
    static float Direction1D();
    /// Uniform in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    /// Uniform in [minInclusive, maxExclusive).
    static int Range(int minInclusive, int maxExclusive);
    /// True when a draw of Value is at most chance.
    static bool Roll01(float chance);
    /// True when an int drawn from [0, chanceMax) is at most chance: chance + 1 hits in chanceMax.
    static bool Roll(int chance, int chanceMax);
    /// True when a float drawn from [0, chanceMax] is at most chance.
    static bool Roll(float chance, float chanceMax);
    /// (cos a, sin a) for a = Value * TAU.
    static engine::Vector2 OnUnitCircle();
    static engine::Vector2 Direction2D();
    /// Uniform point inside the unit circle.
    static engine::Vector2 InUnitCircle();
    /// (Value, Value), x drawn first.
    static engine::Vector2 InUnitSquare();
    /// Uniform point on the unit sphere.
    static engine::Vector3 OnUnitSphere();
    static engine::Vector3 Direction3D();
    /// Uniform point inside the unit sphere.
    static engine::Vector3 InUnitSphere();
    /// (Value, Value, Value), drawn x, y, z.
    static engine::Vector3 InUnitCube();
    /// Value * TAU: from 0 to 2 pi, both included.
    static float Angle();
    /// Uniformly distributed rotation.
    static engine::Quaternion Rotation();
};

} // namespace Tessal

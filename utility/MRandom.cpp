/*
 * Draws random values, signs, rolls and shape samples, all from the engine's generator. Some calls
 * pass straight through, while others shape a draw of Value, so each call advances the shared
 * random sequence.
 */
#include "utility/MRandom.h"

#include "engine/math/Random.h"
#include "utility/MMathf.h"

namespace Tessal {

using engine::Random;

float MRandom::Value() {
    return Random::Value();
}

float MRandom::Sign() {
    return Value() > 0.5f ? 1.0f : -1.0f;
}

float MRandom::Direction1D() {
    return Value() > 0.5f ? 1.0f : -1.0f;
}

float MRandom::Range(float minInclusive, float maxInclusive) {
    return Random::Range(minInclusive, maxInclusive);
}

int MRandom::Range(int minInclusive, int maxExclusive) {
    return Random::Range(minInclusive, maxExclusive);
}

bool MRandom::Roll01(float chance) {
    // Because the comparison includes equality, a chance of 0 still succeeds on a draw of exactly
    // 0, and 1 always succeeds.
    return Value() <= chance;
}

bool MRandom::Roll(int chance, int chanceMax) {
    // With chance 3 and chanceMax 10, the draws 0 to 3 out of 0 to 9 succeed, which is 4 in 10.
    return Random::Range(0, chanceMax) <= chance;
}

bool MRandom::Roll(float chance, float chanceMax) {
    return Random::Range(0.0f, chanceMax) <= chance;
}

engine::Vector2 MRandom::OnUnitCircle() {
    // Angles 0 and TAU are the same direction, so both ends of Value meet at {1, 0}.
    return MMathf::AngToDir(Value() * MMathf::TAU);
}

engine::Vector2 MRandom::Direction2D() {
    return OnUnitCircle();
}

engine::Vector2 MRandom::InUnitCircle() {
    return Random::InsideUnitCircle();
}

engine::Vector2 MRandom::InUnitSquare() {
    const float x = Value();
    const float y = Value();
    return {x, y};
}

engine::Vector3 MRandom::OnUnitSphere() {
    return Random::OnUnitSphere();
}

engine::Vector3 MRandom::Direction3D() {
    return Random::OnUnitSphere();
}

engine::Vector3 MRandom::InUnitSphere() {
    return Random::InsideUnitSphere();
}

engine::Vector3 MRandom::InUnitCube() {
    const float x = Value();
    const float y = Value();
    const float z = Value();
    return {x, y, z};
}

float MRandom::Angle() {
    return Value() * MMathf::TAU;
}

engine::Quaternion MRandom::Rotation() {
    return Random::RotationUniform();
}

} // namespace Tessal

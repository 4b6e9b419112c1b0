#include "engine/math/Random.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// PCG32 (XSH RR), O'Neill 2014.
struct Pcg32 {
    uint64_t State = 0;
    static constexpr uint64_t Multiplier = 6364136223846793005ULL;
    static constexpr uint64_t Increment = 1442695040888963407ULL;

    void Seed(uint32_t seed) {
        State = 0;
        Next();
        State += seed;
        Next();
    }

    uint32_t Next() {
        uint64_t old = State;
        State = old * Multiplier + Increment;
        auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rot = static_cast<uint32_t>(old >> 59u);
        return (xorShifted >> rot) | (xorShifted << ((32u - rot) & 31u));
    }
};

Pcg32& Generator() {
    static Pcg32 generator = [] {
        Pcg32 g;
        g.Seed(0);
        return g;
    }();
    return generator;
}

// Uniform in [-1, 1) on a 2^-23 grid; used by the rejection samplers.
float Signed() {
    return static_cast<float>(Random::NextBits() >> 8) * (1.0f / 8388608.0f) - 1.0f;
}

} // namespace

void Random::InitState(uint32_t seed) {
    Generator().Seed(seed);
}

uint32_t Random::NextBits() {
    return Generator().Next();
}

float Random::UnitFromBits(uint32_t bits) {
    // 24 bits fit a float exactly; dividing by the largest one maps the top value to exactly 1.
    return static_cast<float>(bits >> 8) / 16777215.0f;
}

float Random::Lerp(float min, float max, float t) {
    // The weighted form is exact at both ends and cannot overflow for ranges wider than FLT_MAX.
    double value = static_cast<double>(min) * (1.0 - t) + static_cast<double>(max) * t;
    auto result = static_cast<float>(value);
    if (min <= max)
        return std::clamp(result, min, max);
    if (max < min)
        return std::clamp(result, max, min);
    return result; // NaN bounds
}

float Random::Value() {
    return UnitFromBits(NextBits());
}

float Random::Range(float min, float max) {
    return Lerp(min, max, Value());
}

int Random::Range(int min, int max) {
    if (max <= min)
        return min;
    // Lemire's multiply-and-reject: unbiased for every span up to 2^32 - 1.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    uint64_t product = static_cast<uint64_t>(NextBits()) * span;
    auto low = static_cast<uint32_t>(product);
    if (low < span) {
        const uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<uint64_t>(NextBits()) * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(product >> 32));
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        Vector2 p{Signed(), Signed()};
        if (p.SqrMagnitude() <= 1.0f)
            return p;
    }
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        Vector3 p{Signed(), Signed(), Signed()};
        if (p.SqrMagnitude() <= 1.0f)
            return p;
    }
}

Vector3 Random::OnUnitSphere() {
    for (;;) {
        Vector3 p{Signed(), Signed(), Signed()};
        float sqr = p.SqrMagnitude();
        if (sqr <= 1.0f && sqr > 1e-4f)
            return p / std::sqrt(sqr);
    }
}

Quaternion Random::RotationUniform() {
    // Shoemake's subgroup algorithm: three uniforms give a uniform point on the unit 3-sphere.
    constexpr double tau = 6.283185307179586;
    double u1 = Value(), u2 = Value(), u3 = Value();
    double a = std::sqrt(1.0 - u1), b = std::sqrt(u1);
    Quaternion q{static_cast<float>(a * std::sin(tau * u2)), static_cast<float>(a * std::cos(tau * u2)),
                 static_cast<float>(b * std::sin(tau * u3)), static_cast<float>(b * std::cos(tau * u3))};
    return q.Normalized();
}

} // namespace engine

// Deterministic 2D gradient noise.
#pragma once

namespace engine {

class Noise {
public:
    Noise() = delete;

    /// 2D Perlin noise in [0, 1] (about 0.5 on average, exactly 0.5 at integer points); the same input always
    /// gives the same value. A non-finite coordinate gives 0.5.
    static float Perlin(float x, float y);
};

} // namespace engine

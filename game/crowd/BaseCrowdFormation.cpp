/*
 * Takes one noise sample per point, so x and z shift equally.
 */
#include "game/crowd/BaseCrowdFormation.h"

#include "engine/math/Noise.h"

engine::Vector3 BaseCrowdFormation::GetNoise(engine::Vector3 pos) const {
    const float n = engine::Noise::Perlin(pos.x * _noise, pos.z * _noise);
    return {n, 0, n};
}

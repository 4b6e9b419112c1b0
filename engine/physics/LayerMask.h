// Physics layers (0 to 31, a GameObject's Layer()) and masks that select a set of them.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace engine {

/// Built-in layer numbers.
namespace Layers {
inline constexpr int Default = 0;
/// Skipped by queries that use the default mask.
inline constexpr int IgnoreRaycast = 2;
inline constexpr int Count = 32;
} // namespace Layers

struct LayerMask {
    std::uint32_t Bits = 0;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(std::uint32_t bits) : Bits(bits) {}

    static constexpr LayerMask Everything() { return LayerMask(~0u); }
    static constexpr LayerMask Nothing() { return LayerMask(0u); }
    /// The mask of the given layers; numbers outside 0..31 are left out.
    static constexpr LayerMask Of(std::initializer_list<int> layers) {
        LayerMask mask;
        for (int layer : layers)
            if (layer >= 0 && layer < Layers::Count)
                mask.Bits |= 1u << layer;
        return mask;
    }

    /// True when `layer` is in the mask; a layer outside 0..31 is in no mask.
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < Layers::Count && (Bits & (1u << layer)) != 0;
    }

    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(Bits | o.Bits); }
    constexpr LayerMask operator&(LayerMask o) const { return LayerMask(Bits & o.Bits); }
    constexpr LayerMask operator~() const { return LayerMask(~Bits); }
    constexpr bool operator==(const LayerMask&) const = default;
};

} // namespace engine

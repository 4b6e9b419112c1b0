// An upgrade definition asset (content/assets/<name>.json, type "IncrementalUpgradeSO"): how the upgrade
// looks on its button and how its price grows with its level. Every value comes from the asset file.
#pragma once

#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/serialization/AssetRef.h"

#include <cstdint>

class IncrementalUpgradeSO {
public:
    /// The upgrade's icon, shown on the button's main image.
    engine::AssetRef<const engine::Sprite> Sprite;
    /// The button's background colour at set-up.
    engine::Color ImageBackgroundColor{};
    /// The price at level 0.
    std::int32_t cost_Base = 0;
    /// The factor by which the price grows per level.
    float cost_Multiplier = 0;
    /// The game's buttons hide once the shop level reaches it.
    std::int32_t MaxLevel = 0;

    /// The price at level `amount`, in single precision: cost_Base * cost_Multiplier^amount, rounded to
    /// hundredths (ties to even), then up to a whole number. A price past the int range (+infinity
    /// included) gives the nearest int limit; NaN gives 0.
    std::int32_t CalculateCost(std::int32_t amount) const;

    template <class Visitor>
    void Reflect(Visitor& v) {
        v("Sprite", Sprite);
        v("ImageBackgroundColor", ImageBackgroundColor);
        v("cost_Base", cost_Base);
        v("cost_Multiplier", cost_Multiplier);
        v("MaxLevel", MaxLevel);
    }
};

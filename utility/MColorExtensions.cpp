/*
 * Wraps text in a rich-text colour tag and makes random opaque colours, in a float and a byte form
 * chosen by the type of the unused argument.
 */
#include "utility/MColorExtensions.h"

#include "engine/math/Random.h"

#include <cstdint>

namespace Tessal {

// ColorStr("Hi", "red") gives "<color=red>Hi</color>"; both views are copied in as they stand.
std::string MColorExtensions::ColorStr(std::string_view myStr, std::string_view color) {
    std::string text = "<color=";
    text += color;
    text += ">";
    text += myStr;
    text += "</color>";
    return text;
}

engine::Color MColorExtensions::RandomColor(engine::Color /*_color*/) {
    const float r = engine::Random::Range(0.0f, 1.0f);
    const float g = engine::Random::Range(0.0f, 1.0f);
    const float b = engine::Random::Range(0.0f, 1.0f);
    return {r, g, b, 1.0f};
}

engine::Color32 MColorExtensions::RandomColor(engine::Color32 /*_color*/) {
    // The integer Range excludes its upper bound, so the result is 1 to 254 and fits the byte
    // cast.
    const auto r = static_cast<std::uint8_t>(engine::Random::Range(1, 255));
    const auto g = static_cast<std::uint8_t>(engine::Random::Range(1, 255));
    const auto b = static_cast<std::uint8_t>(engine::Random::Range(1, 255));
    return {r, g, b, 255};
}

} // namespace Tessal

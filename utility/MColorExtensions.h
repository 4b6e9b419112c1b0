// Rich-text colour tags and random opaque colours.
#pragma once

#include "engine/math/Color.h"

#include <string>
#include <string_view>

namespace Tessal {

struct MColorExtensions {
    MColorExtensions() = delete;

    /// "<color=" + color + ">" + myStr + "</color>"; an empty view stands for an absent text.
    static std::string ColorStr(std::string_view myStr, std::string_view color);
    /// Red, green, blue each uniform in [0, 1] (drawn in that order), alpha 1; `_color` is not read.
    static engine::Color RandomColor(engine::Color _color);
    /// Red, green, blue each uniform in [1, 254] (drawn in that order), alpha 255; `_color` is not read.
    static engine::Color32 RandomColor(engine::Color32 _color);
};

} // namespace Tessal

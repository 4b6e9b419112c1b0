// Splits a text with the rich-text tags <size=N%>...</size> and <color=...>...</color> into lines of runs,
// each run with its size factor and colour. Anything that is not a well-formed tag stays literal text.
#pragma once

#include "engine/math/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct TextRun {
    std::string Text;
    float SizeFactor = 1;                // from <size=N%>
    std::optional<engine::Color> Colour; // from <color=...>; none: the text's own colour
};

using TextLine = std::vector<TextRun>;

/// The lines (split at line feeds) of `text`; an empty text gives one empty line.
std::vector<TextLine> ParseRichText(std::string_view text);

/// "#RGB", "#RRGGBB", "#RRGGBBAA" or a colour name (white, black, red, green, blue, yellow, orange,
/// purple, grey/gray, cyan, magenta); none for anything else.
std::optional<engine::Color> ParseColour(std::string_view value);

} // namespace app

// Rich text: a string with <size=N%> (or <size=N>) and <color=...> tags, split into runs of one style.
//
// Sizes: "N%" is N percent of the text's font size, a plain N is an absolute size. Colours: "#RGB",
// "#RGBA", "#RRGGBB", "#RRGGBBAA" or black, blue, green, orange, purple, red, white, yellow (optionally in
// double quotes); a tag colour's alpha is multiplied by the text's. Closing tags end the latest open tag of
// their kind (an unmatched one is dropped). Tag names are case-insensitive. A malformed or unknown tag is
// kept as text.
#pragma once

#include "engine/math/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextRun {
    std::string Text; // UTF-8
    float Size = 0;
    engine::Color Color;
    bool operator==(const TextRun&) const = default;
};

/// Splits `text` into styled runs (adjacent runs of one style merged, empty ones dropped).
std::vector<TextRun> ParseRichText(std::string_view text, float fontSize, Color color);
/// The runs of one text, kept until the text, its font size or its colour changes: a label drawn every
/// frame is parsed once.
class RichTextRuns {
public:
    const std::vector<TextRun>& Of(std::string_view text, float fontSize, Color color);

private:
    bool _parsed = false;
    std::string _text;
    float _fontSize = 0;
    Color _color;
    std::vector<TextRun> _runs;
};

/// The text without its tags.
std::string StripRichText(std::string_view text);
/// A colour value as the <color=...> tag reads it.
std::optional<Color> ParseRichTextColor(std::string_view value);

} // namespace engine

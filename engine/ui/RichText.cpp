/*
 * Splits tagged text into runs by testing each '<' with ReadTag. When a known tag is found, the
 * text before it is flushed in the current style, which is the top of two separate stacks, one for
 * sizes and one for tints; size and colour tags may therefore overlap without nesting. The text's
 * own alpha stays out of the tint stack and is multiplied in by Append. RichTextRuns keeps the
 * latest result for repeated calls, and StripRichText joins the runs of the same parser.
 */
#include "engine/ui/RichText.h"

#include "engine/text/Ascii.h"

#include <array>
#include <charconv>
#include <utility>

namespace engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = AsciiLower(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

/// "150%" -> fontSize * 1.5, "20" -> 20; anything else (empty, signs, units, junk) -> nothing.
std::optional<float> ParseSize(std::string_view value, float fontSize) {
    bool percent = false;
    if (!value.empty() && value.back() == '%') {
        percent = true;
        value.remove_suffix(1);
    }
    // std::from_chars would itself accept a minus sign, "inf" and "nan", so the first character is
    // checked beforehand.
    if (value.empty() || !((value.front() >= '0' && value.front() <= '9') || value.front() == '.'))
        return std::nullopt;
    float number = 0;
    const auto [end, error] =
        std::from_chars(value.data(), value.data() + value.size(), number, std::chars_format::fixed);
    // The whole value must be used up: "20px" stops at 'p', and "1e3" stops at 'e' because the
    // fixed format takes no exponent.
    if (error != std::errc() || end != value.data() + value.size())
        return std::nullopt;
    // The percentage refers to the text's base size, not to an enclosing tag: at font size 36, 50%
    // inside 200% is 18.
    return percent ? fontSize * number / 100.0f : number;
}

struct Style {
    float Size;
    Color Tint;
};

enum class TagKind { None, OpenSize, CloseSize, OpenColor, CloseColor };

struct Tag {
    TagKind Kind = TagKind::None;
    std::size_t Length = 0; // characters from '<' to '>' included
    float Size = 0;
    Color Tint;
};

/// Reads the tag at `text[0] == '<'`; Kind None when it is not a well-formed known tag.
Tag ReadTag(std::string_view text, float fontSize) {
    // Takes the nearest '>' even if another '<' comes first. In "a < b <color=red>" the first '<'
    // reads as an unknown tag, and the caller then finds the real one further on.
    const std::size_t close = text.find('>');
    if (close == std::string_view::npos)
        return {};
    const std::string_view body = text.substr(1, close - 1);
    Tag tag;
    tag.Length = close + 1;
    if (EqualsIgnoreCase(body, "/size")) {
        tag.Kind = TagKind::CloseSize;
        return tag;
    }
    if (EqualsIgnoreCase(body, "/color")) {
        tag.Kind = TagKind::CloseColor;
        return tag;
    }
    const std::size_t equals = body.find('=');
    if (equals == std::string_view::npos)
        return {};
    const std::string_view name = body.substr(0, equals);
    const std::string_view value = body.substr(equals + 1);
    if (EqualsIgnoreCase(name, "size")) {
        if (auto size = ParseSize(value, fontSize)) {
            tag.Kind = TagKind::OpenSize;
            tag.Size = *size;
            return tag;
        }
    } else if (EqualsIgnoreCase(name, "color")) {
        if (auto color = ParseRichTextColor(value)) {
            tag.Kind = TagKind::OpenColor;
            tag.Tint = *color;
            return tag;
        }
    }
    // Reached by unknown names and by known ones with a bad value, so both stay visible as text.
    return {};
}

void Append(std::vector<TextRun>& runs, std::string_view text, const Style& style, float alpha) {
    if (text.empty())
        return;
    const Color color{style.Tint.r, style.Tint.g, style.Tint.b, style.Tint.a * alpha};
    // A tag that changes nothing, or a pair with no text inside it, thus does not split a run.
    if (!runs.empty() && runs.back().Size == style.Size && runs.back().Color == color) {
        runs.back().Text.append(text);
        return;
    }
    runs.push_back({std::string(text), style.Size, color});
}

} // namespace

std::optional<Color> ParseRichTextColor(std::string_view value) {
    // The size check keeps a lone quote, which is both first and last character, from being
    // stripped.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        std::array<int, 8> digits{};
        // Reads eight digits at most, enough for the longest valid form; the switch below rejects
        // longer values by their length.
        for (std::size_t i = 0; i < hex.size() && i < digits.size(); ++i)
            if ((digits[i] = HexDigit(hex[i])) < 0)
                return std::nullopt;
        // Multiplying by 17 repeats the digit, so 8 becomes 136, the same as the pair "88", and f
        // becomes 255.
        auto nibble = [&](int i) { return static_cast<float>(digits[i] * 17) / 255.0f; };
        auto byte = [&](int i) { return static_cast<float>(digits[i] * 16 + digits[i + 1]) / 255.0f; };
        switch (hex.size()) {
        case 3:
            return Color{nibble(0), nibble(1), nibble(2), 1};
        case 4:
            return Color{nibble(0), nibble(1), nibble(2), nibble(3)};
        case 6:
            return Color{byte(0), byte(2), byte(4), 1};
        case 8:
            return Color{byte(0), byte(2), byte(4), byte(6)};
        default:
            return std::nullopt;
        }
    }
    static constexpr std::pair<std::string_view, Color> kNames[] = {
        {"black", {0, 0, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"green", {0, 1, 0, 1}},
        {"orange", {1, 128.0f / 255.0f, 0, 1}},
        {"purple", {160.0f / 255.0f, 32.0f / 255.0f, 240.0f / 255.0f, 1}},
        {"red", {1, 0, 0, 1}},
        {"white", {1, 1, 1, 1}},
        {"yellow", {1, 1, 0, 1}},
    };
    for (const auto& [name, color] : kNames)
        if (EqualsIgnoreCase(value, name))
            return color;
    return std::nullopt;
}

// At font size 36, "a<size=50%>b</size>c" gives "a" at 36, "b" at 18 and "c" at 36.
std::vector<TextRun> ParseRichText(std::string_view text, float fontSize, Color color) {
    std::vector<TextRun> runs;
    std::vector<float> sizes{fontSize};
    // The base tint has alpha 1 because Append applies color.a to each run; keeping it here as
    // well would multiply it in twice.
    std::vector<Color> tints{Color{color.r, color.g, color.b, 1}};
    std::size_t literalStart = 0;
    std::size_t i = 0;
    auto flush = [&](std::size_t end) {
        Append(runs, text.substr(literalStart, end - literalStart), Style{sizes.back(), tints.back()},
               color.a);
    };
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const Tag tag = ReadTag(text.substr(i), fontSize);
        if (tag.Kind == TagKind::None) {
            // Steps past the '<' alone, so a real tag later in the same stretch is still found;
            // literalStart stays, which keeps the '<' in the text.
            ++i; // kept as text
            continue;
        }
        flush(i);
        switch (tag.Kind) {
        case TagKind::OpenSize:
            sizes.push_back(tag.Size);
            break;
        case TagKind::CloseSize:
            // The base entry is never popped, so back() in flush always has an element to read.
            if (sizes.size() > 1)
                sizes.pop_back();
            break;
        case TagKind::OpenColor:
            tints.push_back(tag.Tint);
            break;
        case TagKind::CloseColor:
            if (tints.size() > 1)
                tints.pop_back();
            break;
        case TagKind::None:
            break;
        }
        i += tag.Length;
        literalStart = i;
    }
    flush(text.size());
    return runs;
}

const std::vector<TextRun>& RichTextRuns::Of(std::string_view text, float fontSize, Color color) {
    // Written as negated equality so that a NaN font size counts as changed and is parsed again.
    // The returned reference shows new contents after a later call with other input.
    if (!_parsed || text != _text || !(fontSize == _fontSize) || !(color == _color)) {
        _runs = ParseRichText(text, fontSize, color);
        _text.assign(text);
        _fontSize = fontSize;
        _color = color;
        _parsed = true;
    }
    return _runs;
}

std::string StripRichText(std::string_view text) {
    std::string plain;
    // The size and colour passed here do not matter, since only the characters are kept.
    for (const TextRun& run : ParseRichText(text, 1, Color::White()))
        plain += run.Text;
    return plain;
}

} // namespace engine

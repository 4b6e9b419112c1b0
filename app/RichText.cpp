/*
 * Splits marked-up text into lines of runs, each run having one size factor and colour.
 * ParseRichText gathers plain characters in a pending string and keeps open sizes and colours on
 * two separate stacks, whose tops style the next run. Before a tag changes a stack, or a newline
 * starts a line, the pending text is flushed under the old style. Tags that are unknown, malformed
 * or unmatched stay in the text as ordinary characters.
 */
#include "app/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace app {
namespace {

std::string Lower(std::string_view s) {
    std::string r(s);
    std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return r;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "150%" gives 1.5 and "0%" gives 0. The percent sign is required, a lone "%" is too short, and
// negative values or leftover characters are refused.
std::optional<float> ParsePercent(std::string_view value) {
    if (value.size() < 2 || value.back() != '%')
        return std::nullopt;
    value.remove_suffix(1);
    float percent = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), percent);
    if (error != std::errc() || end != value.data() + value.size() || percent < 0)
        return std::nullopt;
    return percent / 100.0f;
}

} // namespace

std::optional<engine::Color> ParseColour(std::string_view value) {
    // Strips one pair of quotes, so "red" in quotes reads as red. The size test keeps a single
    // quote character, which is both front and back, from being taken as a pair.
    if (!value.empty() && value.front() == '"' && value.back() == '"' && value.size() >= 2)
        value = value.substr(1, value.size() - 2);
    if (!value.empty() && value.front() == '#') {
        std::string_view hex = value.substr(1);
        // All digits are checked up front because the lambdas below use HexDigit's result without
        // testing for -1.
        for (char c : hex)
            if (HexDigit(c) < 0)
                return std::nullopt;
        auto byte = [&](std::size_t i) {
            return float(HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])) / 255.0f;
        };
        if (hex.size() == 3) {
            // Multiplying by 17 doubles the digit: 8 becomes 136, which is 0x88. So #f80 equals
            // #ff8800.
            auto nibble = [&](std::size_t i) { return float(HexDigit(hex[i]) * 17) / 255.0f; };
            return engine::Color{nibble(0), nibble(1), nibble(2), 1};
        }
        if (hex.size() == 6)
            return engine::Color{byte(0), byte(2), byte(4), 1};
        // The fourth pair is alpha; the shorter forms are opaque.
        if (hex.size() == 8)
            return engine::Color{byte(0), byte(2), byte(4), byte(6)};
        return std::nullopt;
    }
    struct Named {
        std::string_view Name;
        engine::Color Colour;
    };
    static constexpr Named names[] = {
        {"white", {1, 1, 1}},         {"black", {0, 0, 0}},
        {"red", {1, 0, 0}},           {"green", {0, 1, 0}},
        {"blue", {0, 0, 1}},          {"yellow", {1, 0.92156863f, 0.015686275f}},
        {"orange", {1, 0.5f, 0}},     {"purple", {0.627f, 0.125f, 0.941f}},
        {"grey", {0.5f, 0.5f, 0.5f}}, {"gray", {0.5f, 0.5f, 0.5f}},
        {"cyan", {0, 1, 1}},          {"magenta", {1, 0, 1}},
    };
    // The table's names must be lower case, since the lowered value is compared with them exactly.
    const std::string lower = Lower(value);
    for (const Named& n : names)
        if (n.Name == lower)
            return n.Colour;
    return std::nullopt;
}

std::vector<TextLine> ParseRichText(std::string_view text) {
    // Starts with one line, so even empty text returns a single empty line, and lines.back() is
    // valid throughout.
    std::vector<TextLine> lines(1);
    std::vector<float> sizes;
    std::vector<engine::Color> colours;
    std::string pending;

    auto flush = [&] {
        if (pending.empty())
            return;
        TextRun run;
        run.Text = std::move(pending);
        run.SizeFactor = sizes.empty() ? 1.0f : sizes.back();
        // Without an open colour the run keeps TextRun's default, so the caller's own colour
        // choice is not overwritten here.
        if (!colours.empty())
            run.Colour = colours.back();
        lines.back().push_back(std::move(run));
        // A moved-from string has unspecified contents, so it is cleared explicitly before it
        // collects more text.
        pending.clear();
    };

    // Handles the tag text between '<' and '>'; false when it is not a tag we know.
    auto applyTag = [&](std::string_view tag) {
        const std::string lower = Lower(tag);
        if (lower == "/size") {
            // A closing tag with nothing open is refused, which leaves it visible in the text and
            // keeps pop_back off an empty stack.
            if (sizes.empty())
                return false;
            flush();
            // The enclosing size applies again. The stacks are independent, so tags need not nest:
            // in "<size=50%><color=red>a</size>b" the b is red at full size.
            sizes.pop_back();
            return true;
        }
        if (lower == "/color") {
            if (colours.empty())
                return false;
            flush();
            colours.pop_back();
            return true;
        }
        if (lower.starts_with("size=")) {
            // 5 is the length of "size=", as 6 is of "color=" below. The value is parsed before
            // the flush, so a bad one changes nothing.
            if (auto factor = ParsePercent(tag.substr(5))) {
                flush();
                sizes.push_back(*factor); // of the text's own size, not the enclosing one
                return true;
            }
            return false;
        }
        if (lower.starts_with("color=")) {
            if (auto colour = ParseColour(tag.substr(6))) {
                flush();
                colours.push_back(*colour);
                return true;
            }
            return false;
        }
        return false;
    };

    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            flush();
            // The stacks are left alone, so an open size or colour carries on into the new line. A
            // trailing newline yields a last, empty line.
            lines.emplace_back();
            continue;
        }
        if (c == '<') {
            // The nearest '>' may belong to a later tag. In "1 < 2 <size=50%>x" the first '<'
            // yields " 2 <size=50%", which is no known tag; only that '<' is kept as text, and the
            // scan goes on to find the real tag.
            const std::size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos && applyTag(text.substr(i + 1, close - i - 1))) {
                // The loop's increment then steps past the '>'.
                i = close;
                continue;
            }
        }
        pending.push_back(c);
    }
    // Text after the last tag or newline is still pending here.
    flush();
    return lines;
}

} // namespace app

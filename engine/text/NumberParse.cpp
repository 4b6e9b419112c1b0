/*
 * Reads a float in one pass over UTF-8 text: white space, sign, mantissa, exponent, trailing
 * characters. The mantissa is gathered as bare digits plus a power of ten, so culture separators
 * are gone before std::from_chars does the correctly rounded conversion. When no digit is found or
 * text is left over, the whole input is tried again as a NaN or infinity symbol. Positions move
 * only on a successful match, which lets the steps try alternatives in turn.
 */
#include "engine/text/NumberParse.h"

#include "engine/text/Ascii.h"
#include "engine/text/Utf.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

namespace engine {

namespace {

// ASCII white space only, used around numbers; the symbols are trimmed with the wider Unicode set
// in TrimUnicode.
bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether `symbol` starts at `pos`; on a match moves `pos` past it. A plain space also matches a no-break
// space in the culture's symbol, as people type one for the other.
bool Match(std::string_view text, size_t& pos, std::string_view symbol) {
    // An empty symbol must not count as a match: it would not move `pos`, and the mantissa loop
    // would spin forever on an empty group separator.
    if (symbol.empty())
        return false;
    size_t at = pos;
    size_t i = 0;
    while (i < symbol.size()) {
        if (at >= text.size())
            return false;
        std::string_view rest = symbol.substr(i);
        // The widths are the UTF-8 lengths of the two no-break spaces, so one typed space byte can
        // stand for two or three symbol bytes. A real no-break space in the text still matches
        // through the byte comparison below.
        size_t width = rest.starts_with("\u00A0") ? 2 : rest.starts_with("\u202F") ? 3 : 0;
        if (width != 0 && text[at] == ' ') {
            i += width;
            ++at;
            continue;
        }
        if (text[at] != symbol[i])
            return false;
        ++i;
        ++at;
    }
    pos = at;
    return true;
}

// Signs that .NET also takes as a hyphen-minus.
bool HyphenAllowed(const Culture& culture) {
    static constexpr std::string_view dashes[] = {"\u2012", "\u207B", "\u208B", "\u2212",
                                                  "\u2796", "\uFE63", "\uFF0D"};
    for (std::string_view dash : dashes)
        if (culture.NegativeSign == dash)
            return true;
    return false;
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return !prefix.empty() && text.size() >= prefix.size() &&
           EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

std::string_view TrimUnicode(std::string_view text) {
    while (size_t n = WhiteSpaceLength(text))
        text.remove_prefix(n);
    for (;;) {
        size_t n = 0;
        // WhiteSpaceLength only looks forward, so the last one, two and three bytes are each tried
        // as a complete white space character. The match must cover the whole tail, or other bytes
        // would be cut off too.
        for (size_t back = 1; back <= 3 && back <= text.size(); ++back)
            if (WhiteSpaceLength(text.substr(text.size() - back)) == back)
                n = back;
        if (n == 0)
            return text;
        text.remove_suffix(n);
    }
}

// NaN and infinity symbols, tried only when the text is not a number.
bool ParseSymbol(std::string_view text, const Culture& culture, float& result) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    std::string_view t = TrimUnicode(text);
    // The full symbols come before the signs, because a negative infinity symbol may itself begin
    // with the minus sign. After a separate minus only NaN is accepted.
    if (EqualsIgnoreCase(t, culture.PositiveInfinitySymbol))
        result = inf;
    else if (EqualsIgnoreCase(t, culture.NegativeInfinitySymbol))
        result = -inf;
    else if (EqualsIgnoreCase(t, culture.NaNSymbol))
        result = nan;
    else if (StartsWithIgnoreCase(t, culture.PositiveSign)) {
        t.remove_prefix(culture.PositiveSign.size());
        if (EqualsIgnoreCase(t, culture.PositiveInfinitySymbol))
            result = inf;
        else if (EqualsIgnoreCase(t, culture.NaNSymbol))
            result = nan;
        else
            return false;
    } else if (StartsWithIgnoreCase(t, culture.NegativeSign) &&
               EqualsIgnoreCase(t.substr(culture.NegativeSign.size()), culture.NaNSymbol))
        result = nan;
    else if (HyphenAllowed(culture) && t.starts_with('-') && EqualsIgnoreCase(t.substr(1), culture.NaNSymbol))
        result = nan;
    else
        return false;
    return true;
}

} // namespace

bool TryParseFloat(std::string_view text, const Culture& culture, float& result) {
    // Set before any exit, as ParseSymbol leaves the result untouched when it fails.
    result = 0;
    size_t pos = 0;
    while (pos < text.size() && IsWhite(text[pos]))
        ++pos;

    bool negative = false;
    if (Match(text, pos, culture.PositiveSign)) {
    } else if (Match(text, pos, culture.NegativeSign)) {
        negative = true;
    } else if (HyphenAllowed(culture) && pos < text.size() && text[pos] == '-') {
        negative = true;
        ++pos;
    }

    // Mantissa: significant digits without leading zeros, and the power of ten they are scaled by.
    std::string digits;
    int64_t scale = 0;
    bool anyDigit = false, decimal = false;
    for (;;) {
        if (pos < text.size() && IsDigit(text[pos])) {
            anyDigit = true;
            // Leading zeros are not stored, but those after the decimal separator still lower the
            // scale: "0.05" gives digits "5" and scale -2, and "12.50" gives "1250" and -2.
            if (!digits.empty() || text[pos] != '0')
                digits.push_back(text[pos]);
            if (decimal)
                --scale;
            ++pos;
        } else if (!decimal && Match(text, pos, culture.DecimalSeparator)) {
            decimal = true;
        } else if (anyDigit && !decimal && Match(text, pos, culture.GroupSeparator)) {
        } else {
            break;
        }
    }
    if (!anyDigit)
        return ParseSymbol(text, culture, result);

    // Exponent; an "e" without digits is not part of the number (and then fails as trailing text).
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        // Works on a copy of the position, so that `pos` stays at the "e" when no exponent digits
        // follow.
        size_t at = pos + 1;
        bool negativeExponent = false;
        if (Match(text, at, culture.PositiveSign)) {
        } else if (Match(text, at, culture.NegativeSign)) {
            negativeExponent = true;
        } else if (HyphenAllowed(culture) && at < text.size() && text[at] == '-') {
            negativeExponent = true;
            ++at;
        }
        if (at < text.size() && IsDigit(text[at])) {
            int64_t exponent = 0;
            while (at < text.size() && IsDigit(text[at])) {
                // Stops the value from growing past ten digits, so it cannot overflow, while the
                // loop still consumes the remaining digits.
                if (exponent < 1'000'000'000)
                    exponent = exponent * 10 + (text[at] - '0');
                ++at;
            }
            scale += negativeExponent ? -exponent : exponent;
            pos = at;
        }
    }

    while (pos < text.size() && IsWhite(text[pos]))
        ++pos;
    // Null characters are accepted at the very end only; white space after them makes the text
    // fail as a number.
    while (pos < text.size() && text[pos] == '\0')
        ++pos;
    if (pos != text.size())
        return ParseSymbol(text, culture, result);

    float value = 0;
    // No stored digits means that all were zeros, so the value is zero whatever the exponent; with
    // a minus sign it becomes -0.0.
    if (!digits.empty()) {
        // Far outside the float range the answer is known; inside it the exponent stays small.
        const int64_t magnitude = static_cast<int64_t>(digits.size()) + scale;
        if (magnitude > 40) {
            value = std::numeric_limits<float>::infinity();
        } else if (magnitude < -50) {
            value = 0;
        } else {
            std::string number = digits + "e" + std::to_string(scale);
            auto parsed = std::from_chars(number.data(), number.data() + number.size(), value);
            // std::from_chars leaves `value` unchanged and reports the same error for too large
            // and too small, so the magnitude tells them apart: "1e39" has magnitude 40 and gives
            // infinity, "1e-47" has -46 and gives zero.
            if (parsed.ec == std::errc::result_out_of_range)
                value = magnitude > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
        }
    }
    result = negative ? -value : value;
    return true;
}

} // namespace engine

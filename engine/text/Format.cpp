/*
 * Expands composite patterns such as "{0,6:F1}" into text using a culture's symbols. FormatArgs
 * scans the pattern once from left to right, copying literal text and parsing each item into an
 * index, an optional width and an optional format. The chosen argument renders itself through
 * FormatArg::ToString, which sends integers and floating-point values down separate paths, and
 * Append then pads the result. Malformed patterns, unsupported numeric formats and indexes out of
 * range end in a FormatException.
 */
#include "engine/text/Format.h"

#include "engine/core/Exceptions.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/Utf.h"

namespace engine {

namespace {

// Exclusive limit. It also keeps the parser's arithmetic inside int, since the largest value
// carried into another digit is 999,999.
constexpr int MaxIndexOrWidth = 1'000'000;

[[noreturn]] void BadPattern(std::string_view pattern, size_t pos, std::string_view why) {
    throw FormatException("Input string was not in a correct format (" + std::string(why) + " at position " +
                          std::to_string(pos) + "): \"" + std::string(pattern) + "\"");
}

[[noreturn]] void BadSpecifier(std::string_view format) {
    throw FormatException("Format specifier was invalid: \"" + std::string(format) + "\"");
}

// A run of zeros asks for a minimum number of digits. The empty string is excluded explicitly
// because find_first_not_of would accept it.
bool AllZeros(std::string_view format) {
    return !format.empty() && format.size() <= 99 && format.find_first_not_of('0') == std::string_view::npos;
}

// The decimals of an "F<n>" format, or -1 when `format` is not one. A bare "F" has two decimals.
int FixedDecimals(std::string_view format) {
    if (format.empty() || (format[0] != 'F' && format[0] != 'f'))
        return -1;
    if (format.size() == 1)
        return 2;
    // At most two digits may follow the letter, so the largest request is "F99".
    if (format.size() > 3)
        BadSpecifier(format);
    int decimals = 0;
    for (char c : format.substr(1)) {
        if (c < '0' || c > '9')
            BadSpecifier(format);
        decimals = decimals * 10 + (c - '0');
    }
    return decimals;
}

bool IsGeneral(std::string_view format) {
    return format.empty() || format == "G" || format == "g" || format == "R" || format == "r";
}

// Integers by sign and decimal digits.
std::string Integer(bool negative, const std::string& digits, std::string_view format,
                    const Culture& culture) {
    std::string sign = negative ? culture.NegativeSign : std::string();
    if (IsGeneral(format))
        return sign + digits;
    // The sign is not counted towards the minimum: -7 with "000" gives "-007". The size comparison
    // keeps the unsigned subtraction from wrapping when there are already enough digits.
    if (AllZeros(format))
        return sign + std::string(format.size() > digits.size() ? format.size() - digits.size() : 0, '0') +
               digits;
    int decimals = FixedDecimals(format);
    if (decimals < 0)
        BadSpecifier(format);
    // An integer has no fraction, so the decimals are all zeros: 42 with "F2" gives "42", the
    // separator, then "00". "F0" adds no separator.
    return sign + digits +
           (decimals > 0 ? culture.DecimalSeparator + std::string(static_cast<size_t>(decimals), '0') : "");
}

template <class T>
std::string Floating(T value, std::string_view format, const Culture& culture) {
    if (IsGeneral(format))
        return FormatGeneral(value, culture);
    if (AllZeros(format))
        return FormatDigits(value, static_cast<int>(format.size()), culture);
    int decimals = FixedDecimals(format);
    if (decimals < 0)
        BadSpecifier(format);
    return FormatFixed(value, decimals, culture);
}

// A positive width aligns right and a negative one left: "abc" gets two leading spaces for 5 and
// two trailing ones for -5. Length is counted in UTF-16 units, not bytes, and text longer than the
// width is kept whole.
void Append(std::string& out, std::string_view text, int width) {
    const auto length = static_cast<int>(Utf16Length(text));
    const int padding = (width < 0 ? -width : width) - length;
    if (width > 0 && padding > 0)
        out.append(static_cast<size_t>(padding), ' ');
    out += text;
    if (width < 0 && padding > 0)
        out.append(static_cast<size_t>(padding), ' ');
}

} // namespace

std::string FormatArg::ToString(std::string_view format, const Culture& culture) const {
    switch (_kind) {
    case Kind::Signed: {
        // Adding one before negating avoids overflow for the lowest signed value, which has no
        // positive counterpart. For -5 this computes 4, then 5.
        uint64_t magnitude =
            _signed < 0 ? static_cast<uint64_t>(-(_signed + 1)) + 1 : static_cast<uint64_t>(_signed);
        return Integer(_signed < 0, std::to_string(magnitude), format, culture);
    }
    case Kind::Unsigned:
        return Integer(false, std::to_string(_unsigned), format, culture);
    // Booleans and text ignore the format, so no specifier is rejected for them.
    case Kind::Bool:
        return _unsigned != 0 ? "True" : "False";
    case Kind::Float:
        // Narrowing back to float selects the float instantiation, so the value is not formatted
        // as a widened double.
        return Floating(static_cast<float>(_double), format, culture);
    case Kind::Double:
        return Floating(_double, format, culture);
    case Kind::Text:
        return std::string(_text);
    }
    return {};
}

std::string FormatArgs(const Culture& culture, std::string_view pattern, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(pattern.size() + 16 * args.size());
    size_t pos = 0;
    const size_t end = pattern.size();
    // Reading past the end yields '\0', which matches none of the expected characters, so
    // lookahead needs no bounds checks of its own.
    auto peek = [&](size_t at) { return at < end ? pattern[at] : '\0'; };
    auto skipSpaces = [&] {
        while (pos < end && pattern[pos] == ' ')
            ++pos;
    };
    // Requires at least one digit and leaves pos on the first character after the number.
    auto number = [&](std::string_view what) {
        if (!(peek(pos) >= '0' && peek(pos) <= '9'))
            BadPattern(pattern, pos, std::string("expected ") + std::string(what));
        int value = 0;
        while (peek(pos) >= '0' && peek(pos) <= '9') {
            value = value * 10 + (pattern[pos] - '0');
            // Tested after every digit, so a long run of digits is rejected before it can
            // overflow.
            if (value >= MaxIndexOrWidth)
                BadPattern(pattern, pos, std::string(what) + " too large");
            ++pos;
        }
        return value;
    };

    while (pos < end) {
        char c = pattern[pos];
        if (c == '}') {
            if (peek(pos + 1) != '}')
                BadPattern(pattern, pos, "unescaped '}'");
            out += '}';
            pos += 2;
            continue;
        }
        if (c != '{') {
            out += c;
            ++pos;
            continue;
        }
        // Must come before item parsing, or the second brace of an escaped "{{" would be reported
        // as a missing index.
        if (peek(pos + 1) == '{') {
            out += '{';
            pos += 2;
            continue;
        }
        ++pos;
        const size_t itemStart = pos;
        const int index = number("an argument index");
        skipSpaces();
        int width = 0;
        if (peek(pos) == ',') {
            ++pos;
            skipSpaces();
            bool left = peek(pos) == '-';
            if (left)
                ++pos;
            width = number("an alignment");
            if (left)
                width = -width;
            skipSpaces();
        }
        std::string_view format;
        if (peek(pos) == ':') {
            size_t formatStart = ++pos;
            // The format ends at the first '}', so a closing brace cannot be escaped inside it.
            while (pos < end && pattern[pos] != '}') {
                if (pattern[pos] == '{')
                    BadPattern(pattern, pos, "'{' inside a format");
                ++pos;
            }
            format = pattern.substr(formatStart, pos - formatStart);
        }
        // Also catches a pattern that ends in the middle of an item.
        if (peek(pos) != '}')
            BadPattern(pattern, pos, "expected '}'");
        ++pos;
        // Checked once the item is fully parsed, so syntax errors are reported first. By now pos
        // is past the '}', hence the extra -1: for "{5:F2}" the message quotes "5:F2".
        if (static_cast<size_t>(index) >= args.size())
            throw FormatException(
                "Index (zero based) must be greater than or equal to zero and less than the size "
                "of the argument list: {" +
                std::string(pattern.substr(itemStart, pos - 1 - itemStart)) + "} with " +
                std::to_string(args.size()) + " argument(s)");
        // For "{0,6:F1}" and the integer 42, ToString gives four characters and Append puts two
        // spaces in front.
        Append(out, args[static_cast<size_t>(index)].ToString(format, culture), width);
    }
    return out;
}

} // namespace engine

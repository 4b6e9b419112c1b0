/*
 * Converts between UTF-8 and UTF-16 one code point at a time, replacing malformed input with
 * U+FFFD instead of failing. ToUtf16 and Utf16Length go through the same decoder, so the length
 * they report agrees for broken text too. The white space test works on UTF-8 bytes directly,
 * without decoding.
 */
#include "engine/text/Utf.h"

#include <cstdint>

namespace engine {

namespace {

constexpr char32_t Replacement = 0xFFFD;

// Decodes one code point at `pos` and moves past it; an invalid sequence gives U+FFFD and moves past its
// maximal valid prefix (at least one byte), the way the Unicode standard recommends.
char32_t Decode(std::string_view text, size_t& pos) {
    auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int length;
    char32_t code;
    uint8_t low = 0x80, high = 0xBF; // allowed range of the second byte
    // C0 and C1 are left out because they could only start overlong forms. Together with stray
    // continuation bytes and leads above F4 they end in the last branch, which consumes one byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0; // overlong
        if (lead == 0xED)
            high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90; // overlong
        if (lead == 0xF4)
            high = 0x8F; // above U+10FFFF
    } else {
        ++pos;
        return Replacement;
    }
    size_t i = pos + 1;
    for (int k = 1; k < length; ++k, ++i) {
        if (i >= text.size()) {
            pos = i;
            return Replacement;
        }
        uint8_t b = byte(i);
        // Only the second byte has a narrowed range; that is enough to exclude overlong forms,
        // surrogates and values above U+10FFFF.
        uint8_t lo = k == 1 ? low : 0x80, hi = k == 1 ? high : 0xBF;
        if (b < lo || b > hi) {
            // The offending byte is not consumed, as it may start a valid character: the bytes C3
            // 41 give U+FFFD and then "A".
            pos = i;
            return Replacement;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x02 to 0x82 to 0x20AC.
        code = (code << 6) | (b & 0x3F);
    }
    pos = i;
    return code;
}

} // namespace

std::u16string ToUtf16(std::string_view text) {
    std::u16string out;
    // The byte count is an upper bound, since no sequence gives more UTF-16 units than it has
    // bytes.
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        char32_t code = Decode(text, pos);
        if (code >= 0x10000) {
            // The remaining 20 bits are split into two halves of ten: U+1F600 leaves 0xF600, which
            // gives D83D and DE00.
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
    return out;
}

size_t Utf16Length(std::string_view text) {
    size_t length = 0, pos = 0;
    while (pos < text.size())
        length += Decode(text, pos) >= 0x10000 ? 2 : 1;
    return length;
}

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    // Only a starting size: a single unit can need three bytes, so the string may still grow.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Reverses the split in ToUtf16, and the extra step of `i` keeps the low half from
            // being read again as a lone surrogate.
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = Replacement;
        }
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return out;
}

size_t WhiteSpaceLength(std::string_view text) {
    if (text.empty())
        return 0;
    if (text[0] == ' ' || (text[0] >= '\t' && text[0] <= '\r'))
        return 1;
    // Each entry takes two or three bytes in UTF-8, and TrimUnicode in the number parser relies on
    // three being the maximum. None is a prefix of another, so their order does not matter.
    static constexpr std::string_view spaces[] = {
        "\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006",
        "\u2007", "\u2008", "\u2009", "\u200A", "\u2028", "\u2029", "\u202F", "\u205F", "\u3000"};
    for (std::string_view space : spaces)
        if (text.starts_with(space))
            return space.size();
    return 0;
}

} // namespace engine

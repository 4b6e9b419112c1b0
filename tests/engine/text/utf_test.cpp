/*
 * Checks the conversions between UTF-8 and UTF-16 in both directions, along with the function that
 * counts UTF-16 units. Tables cover valid text and malformed input, which turns into U+FFFD
 * instead of failing. A sweep over code points then converts each sample there and back.
 */
#include "engine/text/Utf.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace engine;

namespace {

// Converts from a heap buffer of exactly the text's size, so a read past the end trips the address sanitizer.
std::u16string ToUtf16Exact(const std::string& text) {
    auto buffer = std::make_unique<char[]>(text.size());
    std::copy(text.begin(), text.end(), buffer.get());
    return ToUtf16(std::string_view(buffer.get(), text.size()));
}

} // namespace

TEST(Utf, Utf8ToUtf16) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    // A cut-off but valid start counts as one error, so E2 82 gives one U+FFFD. C0 can never start
    // a sequence and ED may not be followed by A0, so there each byte is an error of its own.
    // Literals are split before A and a because a hex escape would swallow those letters.
    const Case cases[] = {
        {"", u""},
        {"A", u"A"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"\xC3\xA9", u"\u00E9"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"\xEF\xBB\xBF", u"\uFEFF"},
        // invalid: one U+FFFD per maximal invalid subsequence
        {"\x80", u"\uFFFD"},
        {"\xBF\x80", u"\uFFFD\uFFFD"},
        {"\xC3", u"\uFFFD"},
        {"\xC3"
         "A",
         u"\uFFFDA"},
        {"\xE2\x82", u"\uFFFD"},
        {"\xE2\x82"
         "A",
         u"\uFFFDA"},
        {"\xF0\x9F\x98", u"\uFFFD"},
        {"\xC0\x80", u"\uFFFD\uFFFD"},
        {"\xC1\xBF", u"\uFFFD\uFFFD"},
        {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"\xF0\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"\xF5\x80", u"\uFFFD\uFFFD"},
        {"\xFF"
         "a",
         u"\uFFFDa"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToUtf16Exact(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(Utf16Length(c.utf8), c.utf16.size()) << c.utf8;
    }
}

TEST(Utf, Utf16ToUtf8) {
    struct Case {
        std::u16string utf16;
        std::string utf8;
    };
    const Case cases[] = {
        {u"", ""},
        {std::u16string(u"\0", 1), std::string("\0", 1)},
        {u"\u00E9\u20AC", "\xC3\xA9\xE2\x82\xAC"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        {std::u16string(1, char16_t(0xD83D)), "\xEF\xBF\xBD"},
        {std::u16string(1, char16_t(0xDE00)), "\xEF\xBF\xBD"},
        {std::u16string{char16_t(0xD83D), u'A'}, "\xEF\xBF\xBD"
                                                 "A"},
        {std::u16string{char16_t(0xDE00), char16_t(0xD83D)}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToUtf8(c.utf16), c.utf8);
}

TEST(Utf, EveryCodePointRoundTrips) {
    std::string all;
    // Every code below 0x3000 is tried, then each 97th to keep the test short; 97 is odd, so the
    // low bits keep changing.
    for (char32_t code = 0; code <= 0x10FFFF; code += (code < 0x3000 ? 1 : 97)) {
        // Surrogates are not characters: a lone one would come back as U+FFFD.
        if (code >= 0xD800 && code <= 0xDFFF)
            continue;
        std::u32string one(1, code);
        std::u16string units;
        if (code >= 0x10000) {
            // For U+1F600 the offset is 0xF600: its upper part 0x3D gives D83D and its low ten
            // bits 0x200 give DE00.
            units.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(code));
        }
        std::string utf8 = ToUtf8(units);
        ASSERT_EQ(ToUtf16(utf8), units) << static_cast<uint32_t>(code);
        all += utf8;
    }
    EXPECT_EQ(ToUtf8(ToUtf16(all)), all);
}

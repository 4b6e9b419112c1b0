/*
 * Runs tables of UTF-16 inputs and wanted results through the static text helpers, with a few
 * single checks for absent texts. No state passes between the tests, so their order does not
 * matter. The rows pin behaviour per code unit rather than per visible character: an emoji is two
 * surrogate units, and some results below depend on that.
 */
#include "utility/MStringExtensions.h"
#include "utility/MStringExtensionsGlobal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using TS = Tessal::MStringExtensions;
using Parts = std::vector<std::u16string>;

// Each upper-case unit (Lu) after the first gets one space in front and nothing else changes. In
// HelloWorldABC the H at index 0 gets none, while W, A, B and C get one each, so a run of capitals
// falls apart letter by letter.
TEST(MStringExtensions, ToSentenceSpacesCapitalsAfterTheFirstUnit) {
    struct Case {
        std::u16string In, Want;
    };
    const Case cases[] = {
        {u"HelloWorldABC", u"Hello World A B C"},
        {u"", u""},
        {u"Hello", u"Hello"},
        {u"helloWorld", u"hello World"},
        {u"\u00C4pfel\u00DCber", u"\u00C4pfel \u00DCber"}, // Latin-1 capitals
        {u"\u0391\u03B2\u0393", u"\u0391\u03B2 \u0393"},   // Greek
        {u"a\u01C5b", u"a\u01C5b"},                        // title case (Lt) is not Lu
        {u"a\U0001F600B", u"a\U0001F600 B"},               // emoji units are no letters
        {u"a\U0001D400", u"a\U0001D400"},                  // a supplementary capital is two surrogates
        {u"x1Y_Z", u"x1 Y_ Z"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TS::ToSentence(c.In), c.Want);
        // The class of the same name in the global namespace must return the same text, so a
        // change of behaviour has to hold for both.
        EXPECT_EQ(::MStringExtensions::ToSentence(c.In), c.Want);
    }
}

TEST(MStringExtensions, RemoveAfterAndBeforeChar) {
    // After and Before hold what is left once that side is removed: for "a:b", After is "a" and
    // Before is "b".
    struct Case {
        std::u16string Value, Marker, After, Before;
    };
    const Case cases[] = {
        {u"a:b", u":", u"a", u"b"},
        {u":ab", u":", u":ab", u":ab"}, // marker at 0: unchanged
        {u"abc", u":", u"abc", u"abc"}, // marker absent: unchanged
        {u"abc", u"", u"abc", u"abc"},  // an empty marker is found at 0
        {u"a:b:c", u":", u"a", u"b:c"},
        {u"key=>value", u"=>", u"key", u">value"},    // one unit of a longer marker is skipped
        {u"\U0001F600:x", u":", u"\U0001F600", u"x"}, // the emoji is two units before the marker
        {u"ab\U0001F600cd", u"\U0001F600", u"ab", std::u16string(u"\xDE00") + u"cd"},
        {u"", u":", u"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TS::RemoveAfterChar(c.Value, c.Marker), c.After);
        // Removal goes up to the first marker's index plus one unit, whatever the marker's length.
        // In "key=>value" the marker is at 3, so four units go and ">value" stays; with an emoji
        // as marker its low surrogate stays behind.
        EXPECT_EQ(TS::RemoveBeforeChar(c.Value, c.Marker), c.Before);
    }
}

TEST(MStringExtensions, SplitStringKeepsEmptyParts) {
    struct Case {
        std::u16string Save;
        std::optional<std::u16string> Separator;
        Parts Want;
    };
    // Matching runs from the left without overlap, and n separators give n + 1 parts: the three
    // commas of "a,,b," give four. In "a---b" the match covers indices 1 and 2, so the last dash
    // stays with b.
    const Case cases[] = {
        {u"a,,b,", u",", {u"a", u"", u"b", u""}},
        {u",a", u",", {u"", u"a"}},
        {u",", u",", {u"", u""}},
        {u"", u",", {u""}},
        {u"a,b", std::nullopt, {u"a,b"}},
        {u"a,b", u"", {u"a,b"}},
        {u"a--b", u"--", {u"a", u"b"}},
        {u"a---b", u"--", {u"a", u"-b"}},
        {u"\U0001F600,\u00E9", u",", {u"\U0001F600", u"\u00E9"}},
    };
    for (const Case& c : cases) {
        // Stays default-constructed for the nullopt rows, which keeps an absent separator distinct
        // from an empty one; both return the whole text as one part.
        Tessal::OptionalText separator;
        if (c.Separator)
            separator = *c.Separator;
        EXPECT_EQ(TS::SplitString(c.Save, separator), c.Want);
    }
}

TEST(MStringExtensions, GetWordCountCountsRunsOfWordUnits) {
    struct Case {
        std::u16string In;
        int Want;
    };
    // Underscores join and other punctuation splits: "4.5" is two words, which makes four with 123
    // and abc.
    const Case cases[] = {
        {u"", 0},
        {u"   ", 0},
        {u"snake_case words here", 3},
        {u"hello, world!", 2},
        {u"a-b", 2},
        {u"123 abc 4.5", 4},
        {u"na\u00EFve caf\u00E9", 2},
        {u"e\u0301t\u00E9", 1}, // a combining accent (Mn) stays in the word
        {u"\u65E5\u672C\u8A9E \u30C6\u30AD", 2},
        {u"\U0001F600 hi \U0001F600", 1}, // emoji are not word characters
        {u"\u0661\u0662\u0663", 1},       // Arabic-Indic digits (Nd)
        {u"a\u203Fb", 1},                 // undertie, another connector (Pc)
    };
    for (const Case& c : cases)
        EXPECT_EQ(TS::GetWordCount(c.In), c.Want);
}

TEST(MStringExtensions, PercentStringsRoundHalvesToEven) {
    struct Case {
        float F;
        // Appends the percent character; it does not concern plus or minus.
        bool Sign;
        std::string Want01, Want;
    };
    // Want01 is scaled by 100 before rounding, Want is not. The inputs are exact in binary, so the
    // ties are real: 0.125 becomes 12.5 and rounds to 12, 0.375 becomes 37.5 and rounds to 38. A
    // result of minus zero prints without a sign, and NaN prints as 0.
    const Case cases[] = {
        {0.125f, true, "12%", "0%"},
        {0.375f, true, "38%", "0%"},
        {0.125f, false, "12", "0"},
        {1.0f, true, "100%", "1%"},
        {-0.5f, true, "-50%", "0%"},
        {12.5f, false, "1250", "12"},
        {13.5f, false, "1350", "14"},
        {-2.5f, false, "-250", "-2"},
        {std::numeric_limits<float>::quiet_NaN(), true, "0%", "0%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TS::ToPercentString01(c.F, c.Sign), c.Want01) << c.F;
        EXPECT_EQ(TS::ToPercentString(c.F, c.Sign), c.Want) << c.F;
    }
}

TEST(MStringExtensions, RemoveCharAndIsNotNullOrEmptyAcceptAbsentTexts) {
    EXPECT_EQ(TS::RemoveChar(std::nullopt, u'a'), u"");
    EXPECT_EQ(TS::RemoveChar(u"", u'a'), u"");
    EXPECT_EQ(TS::RemoveChar(u"banana", u'a'), u"bnn");
    EXPECT_EQ(TS::RemoveChar(u"\u00E9t\u00E9", u'\u00E9'), u"t");
    EXPECT_FALSE(TS::IsNotNullOrEmpty(std::nullopt));
    EXPECT_FALSE(TS::IsNotNullOrEmpty(u""));
    // White space counts as content.
    EXPECT_TRUE(TS::IsNotNullOrEmpty(u" "));
}

/*
 * Feeds texts to TryParseFloat and checks both its verdict and the float it writes. One helper
 * covers accepted texts for any culture, while a plain loop covers a list of refused ones, which
 * must yield false and 0 without an exception. A last test parses every prefix of one text from
 * tightly sized buffers to catch reads past the end.
 */
#include "engine/text/NumberParse.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

using namespace engine;

namespace {

struct ParseCase {
    std::string text;
    float expected;
};

void ExpectParses(const Culture& culture, const ParseCase& c) {
    // Starts at a value no case expects, so a parser that returns true without writing its result
    // still fails.
    float value = 12345;
    ASSERT_TRUE(TryParseFloat(c.text, culture, value)) << "\"" << c.text << "\" in " << culture.Name;
    // NaN is unequal to itself, so it needs its own check.
    if (std::isnan(c.expected))
        EXPECT_TRUE(std::isnan(value)) << c.text;
    else
        EXPECT_EQ(value, c.expected) << "\"" << c.text << "\" in " << culture.Name;
}

} // namespace

TEST(NumberParse, AcceptsWhatFloatTryParseAccepts) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Out-of-range input is accepted and saturates: 1e40 gives infinity and 1e-50 gives 0.
    // 16777217 lies halfway between two floats and goes to the even one, 16777216. The spacing of
    // group separators is not checked, so 1,,2 reads as 12.
    const ParseCase cases[] = {
        {"1.5", 1.5f},
        {" 1.5 ", 1.5f},
        {"\t-2.25\r\n", -2.25f},
        {"+3", 3.0f},
        {"1,234.5", 1234.5f},
        {"1,,2", 12.0f},
        {"1e3", 1000.0f},
        {"1E-2", 0.01f},
        {"2.5e+2", 250.0f},
        {".5", 0.5f},
        {"5.", 5.0f},
        {"007", 7.0f},
        {"0.1", 0.1f},
        {"3.4028235e38", FLT_MAX},
        {"16777217", 16777216.0f},
        {"0.30000000000000000000000000000001", 0.3f},
        {"1e40", inf},
        {"-1e40", -inf},
        {"1e99999999999999999999", inf},
        {"1e-50", 0.0f},
        {"1e-99999999999999999999", 0.0f},
        {"0e99999", 0.0f},
        {"1e-45", 1.4e-45f},
        {std::string("1.5\0\0", 5), 1.5f},
        {"\u221E", inf},
        {" -\u221E ", -inf},
        {"+\u221E", inf},
        {"NaN", nan},
        {"nan", nan},
        {"-NaN", nan},
    };
    for (const ParseCase& c : cases)
        ExpectParses(Culture::EnUS(), c);

    float zero = 1;
    ASSERT_TRUE(TryParseFloat("-0", Culture::EnUS(), zero));
    // Negative zero compares equal to 0, so only the sign bit shows that the minus was kept.
    EXPECT_TRUE(std::signbit(zero));
    ExpectParses(Culture::Invariant(), {"Infinity", inf});
    ExpectParses(Culture::Invariant(), {"-infinity", -inf});
}

TEST(NumberParse, RejectsNonsenseWithoutThrowing) {
    const char* cases[] = {"",         " ",      "abc",   "1.2.3", "1e",     "1e+", "--1", "- 1",
                           ",5",       "1 2",    "0x10",  "1.5f",  "1,5.3.", "e5",  ".",   "+",
                           "Infinity", "\u0661", "1\xC3", "\xFF",  "1e5e5",  "(1)", "1-"};
    for (const char* text : cases) {
        float value = 99;
        EXPECT_FALSE(TryParseFloat(text, Culture::EnUS(), value)) << "\"" << text << "\"";
        EXPECT_EQ(value, 0.0f) << text;
    }
}

TEST(NumberParse, UsesTheCulturesSeparatorsAndSigns) {
    const Culture de = Culture::FromName("de-DE");
    ExpectParses(de, {"1,5", 1.5f});
    ExpectParses(de, {"1.234,5", 1234.5f});
    ExpectParses(de, {"1.5", 15.0f}); // the point is the group separator here
    float value;
    EXPECT_FALSE(TryParseFloat("1,5,5", de, value));

    const Culture fr = Culture::FromName("fr-FR");
    ExpectParses(fr, {"1\u202F234,5", 1234.5f});
    ExpectParses(fr, {"1 234,5", 1234.5f}); // a typed space stands for the no-break space

    const Culture sv = Culture::FromName("sv-SE");
    ExpectParses(sv, {"\u22121,5", -1.5f});
    ExpectParses(sv, {"-1,5", -1.5f});
    ExpectParses(sv, {"1e\u22122", 0.01f});
}

TEST(NumberParse, NeverReadsPastTheText) {
    // Each prefix in a buffer of its own exact size, so that a read past the end trips the address sanitizer.
    const std::string text = "-1,234.5e+1";
    for (size_t n = 0; n <= text.size(); ++n) {
        auto buffer = std::make_unique<char[]>(n);
        std::copy_n(text.data(), n, buffer.get());
        float value;
        TryParseFloat(std::string_view(buffer.get(), n), Culture::EnUS(), value);
        // The French group separator U+202F is three bytes in UTF-8, so a match tried near the end
        // must check the remaining length first.
        TryParseFloat(std::string_view(buffer.get(), n), Culture::FromName("fr-FR"), value);
    }
}

/*
 * Checks Format, which fills numbered placeholders of the form {index,width:format} with its
 * arguments under a given culture or the current one. Most tests pass the culture explicitly, so
 * their results do not depend on the machine's locale. Wrong patterns must throw FormatException.
 */
#include "engine/text/Format.h"

#include "engine/core/Exceptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using namespace engine;

TEST(Format, ReplacesPlaceholders) {
    const Culture& c = Culture::EnUS();
    EXPECT_EQ(Format(c, "Service {0} not found", "LevelLoader"), "Service LevelLoader not found");
    // The zeros give the least number of digits, so 1 becomes 01. In the next case the minus sign
    // is not counted among them, so -1 becomes -01.
    EXPECT_EQ(Format(c, "{0:00}:{1:00}:{2:00}.{3:000}", 1, 1, 1, 250.0f), "01:01:01.250");
    EXPECT_EQ(Format(c, "{0:00}:{1:00}.{2:000}", -1, -1, -500.0f), "-01:-01.-500");
    EXPECT_EQ(Format(c, "{1}{0}{1}", "a", std::string("b")), "bab");
    // Doubled braces stand for single ones: the pattern splits into {{, {0} and }}.
    EXPECT_EQ(Format(c, "{{{0}}}", 5), "{5}");
    EXPECT_EQ(Format(c, "}}{{"), "}{");
    // A positive width pads on the left and a negative one on the right. Longer text is never cut.
    EXPECT_EQ(Format(c, "[{0,5}|{0,-5}|{1,2}]", "ab", "long"), "[   ab|ab   |long]");
    // The letter takes two bytes but one unit, so two spaces are added and not one.
    EXPECT_EQ(Format(c, "{0,3}", "\u00E9"), "  \u00E9"); // width counts UTF-16 units
    EXPECT_EQ(Format(c, "{0 }{0 , 2}", 7), "7 7");
    EXPECT_EQ(Format(c, "no placeholders"), "no placeholders");
    EXPECT_EQ(Format(c, "{0}", std::string_view("\0x", 2)), std::string("\0x", 2));
}

TEST(Format, FormatsEachKindOfValue) {
    const Culture& c = Culture::EnUS();
    // 0.25 is an exact half and rounds away from zero. 1.005f below is stored slightly under
    // 1.005, so it gives 1.00.
    EXPECT_EQ(Format(c, "{0:F1}", 0.25), "0.3");
    EXPECT_EQ(Format(c, "{0:F0}", -0.4), "-0");
    EXPECT_EQ(Format(c, "{0:F}", 1.005f), "1.00");
    EXPECT_EQ(Format(c, "{0:F2}", 5), "5.00");
    EXPECT_EQ(Format(c, "{0}", 6.8f), "6.8");
    EXPECT_EQ(Format(c, "{0}", 1e-5), "1E-05");
    EXPECT_EQ(Format(c, "{0} {1}", true, false), "True False");
    EXPECT_EQ(Format(c, "{0}", -3), "-3");
    EXPECT_EQ(Format(c, "{0}", std::numeric_limits<uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(Format(c, "{0:000}", uint8_t{7}), "007");
    // The magnitude of this value does not fit int64_t, so negating it to get the digits would
    // overflow.
    EXPECT_EQ(Format(c, "{0:00}", std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(Format(c, "{0:F1}", "text ignores formats"), "text ignores formats");
    EXPECT_EQ(Format(Culture::FromName("de-DE"), "{0:F1}", 1.5), "1,5");
}

TEST(Format, UsesTheCurrentCultureByDefault) {
    Culture::SetCurrent(Culture::FromName("de-DE"));
    // 2.25 is exact in binary, so the result shows both the rounding of a half and the German
    // comma.
    EXPECT_EQ(Format("{0:F1}", 2.25), "2,3");
    Culture::SetCurrent(Culture::EnUS());
    EXPECT_EQ(Format("{0:F1}", 2.25), "2.3");
    // The current culture is shared by the whole process, so leaving it set would affect later
    // tests.
    Culture::ResetCurrent();
}

TEST(Format, BadPatternsThrowFormatException) {
    // Each pattern gets one argument, so {1} is well formed but points past the end. A space is
    // allowed after the index, as tested above, but not before it.
    const char* patterns[] = {"{",    "}",     "{0",    "{a}",      "{-1}",      "{ 0}", "{0:{}}", "{1}",
                              "{0,}", "{0,-}", "{0:X}", "{0:F100}", "{1000000}", "a}b",  "{0}}",   "{0,5:F1"};
    for (const char* pattern : patterns)
        EXPECT_THROW(Format(Culture::EnUS(), pattern, 1), FormatException) << pattern;
    EXPECT_THROW(Format(Culture::EnUS(), "{0}"), FormatException);
    // A format made of zeros may not contain a decimal point.
    EXPECT_THROW(Format(Culture::EnUS(), "{0:0.0}", 1.5), FormatException);
}

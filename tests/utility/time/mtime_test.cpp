/*
 * Checks the conversion of float seconds to clock text and back. The formatter takes four flags
 * and returns an optional text, empty for flag sets it does not support. The parser wants exactly
 * 12 UTF-16 units, splits them at colons and throws a FormatException for other lengths. The round
 * trip at the end joins the two, which works because a full hh:mm:ss.SSS text is itself 12 units
 * long.
 */
#include "utility/MTime.h"

#include "engine/core/Exceptions.h"
#include "engine/text/Culture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

using Tessal::MTime;

namespace {

// Sets the current culture to en-US before each test and resets it afterwards, so the wanted texts
// do not hang on a culture left behind by another test.
class MTimeTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Culture::SetCurrent(engine::Culture::EnUS()); }
    void TearDown() override { engine::Culture::ResetCurrent(); }
};

struct Flags {
    bool H, M, S, Ms;
};

} // namespace

// Each field is computed and signed on its own: -61.5 s gives minute -1, second -1 and -500 ms.
// With seconds and milliseconds alone the last field is a plain number, not a decimal fraction, so
// "12.50" means 12 s and 50 ms.
TEST_F(MTimeTest, FormatsTheFieldsTheFlagsSelect) {
    struct Case {
        float T;
        Flags F;
        std::string Want;
    };
    const Case cases[] = {
        {3661.25f, {true, true, true, true}, "01:01:01.250"},
        {3661.25f, {true, true, true, false}, "01:01:01"},
        {3661.25f, {false, true, true, true}, "61:01.250"},
        {3661.25f, {false, true, true, false}, "61:01"}, // without hours the minutes carry everything
        {75.0f, {false, false, true, false}, "15"},      // whole minutes are dropped
        {12.5f, {false, false, true, true}, "12.500"},
        {12.05f, {false, false, true, true}, "12.50"},      // two-digit pattern for the milliseconds here
        {1.9996f, {false, true, true, true}, "00:01.1000"}, // 999.6 ms rounds up, no carry
        {-61.5f, {false, true, true, true}, "-01:-01.-500"},
        {-0.25f, {true, true, true, true}, "00:00:00.-250"}, // whole fields of zero show no sign
        {0.0f, {true, true, true, true}, "00:00:00.000"},
        {0.0005f, {false, false, true, true}, "00.01"}, // 0.5 ms rounds half away from zero
        {360000.0f, {true, true, true, false}, "100:00:00"},
        {59.999f, {false, true, true, true}, "00:59.999"},
        // 100.49999 ms: rounded once, not first to 100.5 and then up.
        {0.100499995f, {false, true, true, true}, "00:00.100"},
        {0.100499995f, {true, true, true, true}, "00:00:00.100"},
        {0.100499995f, {false, false, true, true}, "00.100"},
        {-0.100499995f, {false, true, true, true}, "00:00.-100"},
    };
    for (const Case& c : cases) {
        const auto text = MTime::FloatToTimeString(c.T, c.F.H, c.F.M, c.F.S, c.F.Ms);
        // Has to stop the test here, since the next line dereferences the optional.
        ASSERT_TRUE(text.has_value()) << c.T;
        EXPECT_EQ(*text, c.Want) << c.T;
    }
}

TEST_F(MTimeTest, UnsupportedFlagSetsGiveNoText) {
    int supported = 0;
    // Walks through all sixteen flag sets, with hours in the highest bit and milliseconds in the
    // lowest.
    for (int bits = 0; bits < 16; ++bits) {
        const Flags f{(bits & 8) != 0, (bits & 4) != 0, (bits & 2) != 0, (bits & 1) != 0};
        const bool wantText = f.S && !(f.H && !f.M);
        const auto text = MTime::FloatToTimeString(5.0f, f.H, f.M, f.S, f.Ms);
        EXPECT_EQ(text.has_value(), wantText) << bits;
        if (text) {
            EXPECT_FALSE(text->empty());
            ++supported;
        }
    }
    // Seconds are required, which leaves eight sets; hours without minutes rule out two of those.
    EXPECT_EQ(supported, 6);
}

// Whole seconds saturate at the limits of a 32-bit int. 2147483647 s is 35791394 min 7 s, or
// 596523 h 14 min 7 s; the lower limit, -2147483648, leaves -8 after whole minutes. NaN gives zero
// in the whole fields and shows up in the milliseconds.
TEST_F(MTimeTest, OutOfRangeDurationsAreDefined) {
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(MTime::FloatToTimeString(std::nanf(""), false, true, true, true), "00:00.NaN");
    EXPECT_EQ(MTime::FloatToTimeString(inf, false, true, true, false), "35791394:07");
    EXPECT_EQ(MTime::FloatToTimeString(-inf, false, false, true, false), "-08");
    EXPECT_EQ(MTime::FloatToTimeString(1e12f, true, true, true, false), "596523:14:07");
}

TEST_F(MTimeTest, ParsesTwelveUnitTexts) {
    struct Case {
        std::string Text;
        float Want;
    };
    // The fourth part counts thousandths however many digits it has: 456789 adds 456.789 s. Parts
    // that cannot be read count as zero.
    const Case cases[] = {
        {"00:00:01:500", 1.5f},
        {"01:02:03:004", 3723.004f},
        {"1:2:3:456789", 3600.0f + 120.0f + 3.0f + 456.789f},
        {"xx:00:10:000", 10.0f}, // unreadable hours add nothing
        {"::::::::::::", 0.0f},
        {"-1:00:00:000", -3600.0f}, // signs and fractions are read
        {"0.5:0:0:0000", 1800.0f},
        {" 1: 1: 1:  1", 3661.001f}, // surrounding white space is allowed
        {"00:00:01.500", 1.5f},      // only three parts: the seconds field reads 01.500
        {"00:01:02:3:4", 62.003f},   // parts after the fourth are not read
        {"\u00E900:00:01:00", 1.0f}, // 12 UTF-16 units, 13 bytes
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(MTime::TimeStringToFloat(c.Text), c.Want) << c.Text;
}

TEST_F(MTimeTest, OtherLengthsRaiseTheSyntaxError) {
    // The last text has 12 characters but 13 UTF-16 units, because the emoji takes two; counting
    // characters would let it through.
    for (const char* text : {"", "00:00:01", "00:00:01:5000", "00:00:00:00\U0001F600"}) {
        try {
            MTime::TimeStringToFloat(text);
            ADD_FAILURE() << "no error for " << text;
        } catch (const engine::FormatException& e) {
            EXPECT_STREQ(
                e.what(),
                "The time in the TimeStringToFloat method must be specified using a hh:mm:ss:SSS syntax");
        }
    }
}

TEST_F(MTimeTest, DurationsRoundTrip) {
    // Durations stay below 100 hours, as a third hour digit would make the text too long for the
    // parser.
    const float durations[] = {0.0f,     0.001f,  1.5f,     59.999f,    61.25f,
                               599.125f, 3599.5f, 3661.25f, 45296.789f, 86399.125f};
    for (float t : durations) {
        // hh:mm:ss.SSS, as formatted, reads back through its three parts ...
        const std::string formatted = *MTime::FloatToTimeString(t, true, true, true, true);
        ASSERT_EQ(formatted.size(), 12u) << formatted;
        // The relative part is needed for long durations: near 86399 s neighbouring floats are
        // 1/128 s apart, more than the fixed millisecond. The tolerance there comes to about
        // 0.0096 s.
        EXPECT_NEAR(MTime::TimeStringToFloat(formatted), t, 1e-3f + t * 1e-7f) << formatted;
        // ... and hh:mm:ss:SSS through all four.
        std::string colons = formatted;
        // Index 8 is the point before the milliseconds; as a colon it makes them a fourth part.
        colons[8] = ':';
        EXPECT_NEAR(MTime::TimeStringToFloat(colons), t, 1e-3f + t * 1e-7f) << colons;
    }
}

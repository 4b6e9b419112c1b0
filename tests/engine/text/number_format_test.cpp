/*
 * Pins the exact text of three number formatters: one with a fixed count of decimals, one with a
 * minimum count of integer digits, and one with the shortest digits that read back to the same
 * value. Most checks walk tables in US English, then German and Swedish show which symbols a
 * culture replaces. The tables cluster around halves, signed zero and type limits, where the
 * formatters differ.
 */
#include "engine/text/NumberFormat.h"

#include "engine/core/Exceptions.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>

using namespace engine;

namespace {

const Culture& De() {
    static const Culture de = Culture::FromName("de-DE");
    return de;
}
const Culture& Sv() {
    static const Culture sv = Culture::FromName("sv-SE");
    return sv;
}

struct FixedCase {
    double value;
    int decimals;
    const char* expected;
};

} // namespace

// Rounding goes by the stored binary value, not by the literal. 0.25 is exact, a true half, and
// goes away from zero to 0.3; 0.15 is stored slightly low and gives 0.1, so an implementation that
// scales by ten and rounds would fail here.
TEST(NumberFormat, FixedDoubleRoundsTheExactValueWithMidpointsAwayFromZero) {
    const double inf = std::numeric_limits<double>::infinity();
    const FixedCase cases[] = {
        {2.5, 0, "3"},
        {3.5, 0, "4"},
        {0.5, 0, "1"},
        {-2.5, 0, "-3"},
        {2.4999999999999996, 0, "2"},
        {0.25, 1, "0.3"},
        {-1.25, 1, "-1.3"},
        {0.15, 1, "0.1"}, // 0.1499999999999999944...
        {0.45, 1, "0.5"}, // 0.4500000000000000111...
        {0.35, 1, "0.3"}, // 0.3499999999999999777...
        {-0.4, 0, "-0"},  // a negative value keeps its sign
        {-0.0, 0, "-0"},
        {-5e-324, 1, "-0.0"},
        {0.0, 1, "0.0"},
        {0.0, 0, "0"},
        {9999.6, 0, "10000"},
        {9999.4, 0, "9999"},
        {999.95, 1, "1000.0"}, // 999.9500000000000454...
        {999.9999999999999, 1, "1000.0"},
        {10.999, 1, "11.0"},
        {12.345, 1, "12.3"},
        {10.5, 1, "10.5"},
        {2.147483647, 1, "2.1"},
        {1.5, 1, "1.5"},
        {3.0, 0, "3"},
        {-250.0, 0, "-250"},
        {123.456, 3, "123.456"},
        {1.0 / 3.0, 5, "0.33333"},
        {1e30, 0, "1000000000000000019884624838656"},
        {1e-7, 1, "0.0"},
        {std::nan(""), 1, "NaN"},
        {inf, 0, "\u221E"},
        {-inf, 1, "-\u221E"},
    };
    for (const FixedCase& c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.decimals, Culture::EnUS()), c.expected)
            << c.value << " F" << c.decimals;

    // DBL_MAX is about 1.8e308, which takes 309 integer digits; the length and the leading 17
    // digits are checked instead of the whole string.
    std::string max = FormatFixed(DBL_MAX, 0, Culture::EnUS());
    EXPECT_EQ(max.size(), 309u);
    EXPECT_EQ(max.substr(0, 17), "17976931348623157");
}

// The same decimal can round the other way as a float: 0.15f lies just above 0.15 and gives 0.2,
// where the double lies below it and gives 0.1.
TEST(NumberFormat, FixedFloatUsesTheFloatsOwnValue) {
    struct Case {
        float value;
        int decimals;
        const char* expected;
    };
    const Case cases[] = {
        {0.15f, 1, "0.2"}, // 0.1500000059604644775...
        {0.35f, 1, "0.3"}, // 0.3499999940395355224...
        {2.5f, 0, "3"},
        {-0.25f, 1, "-0.3"},
        {16777216.0f, 0, "16777216"},
        {FLT_MAX, 0, "340282346638528859811704183484516925440"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.decimals, Culture::EnUS()), c.expected) << c.value;
}

TEST(NumberFormat, FixedUsesTheCulturesSymbols) {
    EXPECT_EQ(FormatFixed(1234.5, 1, De()), "1234,5");
    EXPECT_EQ(FormatFixed(-1.25, 1, De()), "-1,3");
    // Swedish writes U+2212 as its minus sign; the escape takes exactly four hex digits, so the
    // last 3 is the number itself.
    EXPECT_EQ(FormatFixed(-3.0, 0, Sv()), "\u22123");
    EXPECT_EQ(FormatFixed(std::numeric_limits<double>::infinity(), 0, Culture::Invariant()), "Infinity");
    EXPECT_EQ(FormatFixed(-250, 0, Culture::EnUS()), "-250");
    // The magnitude 9223372036854775808 does not fit in int64_t, so negating the value as signed
    // before printing it would overflow.
    EXPECT_EQ(FormatFixed(INT64_MIN, 1, Culture::EnUS()), "-9223372036854775808.0");
    EXPECT_EQ(FormatFixed(7, 2, De()), "7,00");
    EXPECT_THROW(FormatFixed(1.0, -1, Culture::EnUS()), ArgumentException);
    EXPECT_THROW(FormatFixed(1.0, 100, Culture::EnUS()), ArgumentException);
}

// The digit count is a minimum and leaves out the sign: -5 with two digits becomes -05, and 123
// with two keeps all three.
TEST(NumberFormat, DigitPatternsForIntegers) {
    struct Case {
        int64_t value;
        int digits;
        const char* expected;
    };
    const Case cases[] = {
        {5, 2, "05"},
        {-5, 2, "-05"},
        {123, 2, "123"},
        {0, 3, "000"},
        {7, 3, "007"},
        {-61, 2, "-61"},
        {INT64_MIN, 2, "-9223372036854775808"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDigits(c.value, c.digits, Culture::EnUS()), c.expected) << c.value;
    EXPECT_EQ(FormatDigits(-5, 2, Sv()), "\u221205");
    EXPECT_EQ(FormatDigits(INT_MIN, 2, Culture::EnUS()), "-2147483648");
}

// Two roundings happen in a row: first to 7 significant digits (15 for a double), then to a whole
// number with halves away from zero. Unlike the fixed format, a result of zero loses its minus, so
// -0.4f gives 000, not -000.
TEST(NumberFormat, DigitPatternsForFloatsRoundHalvesAwayAndDropTheSignOfZero) {
    struct Case {
        float value;
        int digits;
        const char* expected;
    };
    const Case cases[] = {
        {250.0f, 3, "250"},        {999.5f, 3, "1000"},   {-500.0f, 3, "-500"}, {-0.4f, 3, "000"},
        {-0.5f, 3, "-001"},        {0.5f, 3, "001"},      {2.5f, 2, "03"},      {1.5f, 2, "02"},
        {12.5f, 2, "13"},          {49.99902f, 2, "50"},  {0.0f, 2, "00"},      {-0.0f, 3, "000"},
        {1e10f, 2, "10000000000"}, {0.49999997f, 1, "1"}, // seven significant digits first: 0.5000000
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDigits(c.value, c.digits, Culture::EnUS()), c.expected) << c.value;
    EXPECT_EQ(FormatDigits(0.49999999999999994, 1, Culture::EnUS()), "1"); // 15 digits: 0.500000000000000
    EXPECT_EQ(FormatDigits(0.4999999999999, 1, Culture::EnUS()), "0");
    EXPECT_EQ(FormatDigits(std::nanf(""), 3, Culture::EnUS()), "NaN");
}

// Very large and very small values switch to an exponent of at least two digits. For doubles
// 0.0001 and 1e14 are still written out, while 1e-5 and 1e15 become 1E-05 and 1E+15.
TEST(NumberFormat, GeneralIsTheShortestRoundTripText) {
    struct Case {
        double value;
        const char* expected;
    };
    const Case doubles[] = {
        {7.0, "7"},
        {6.8, "6.8"},
        {0.1, "0.1"},
        {-0.0, "-0"},
        {1e-5, "1E-05"},
        {0.0001, "0.0001"},
        {1e15, "1E+15"},
        {1e14, "100000000000000"},
        {123456789012345680.0, "1.2345678901234568E+17"},
        {1.5e300, "1.5E+300"},
        {-2.5e-10, "-2.5E-10"},
        {1234.5678, "1234.5678"},
    };
    for (const Case& c : doubles)
        EXPECT_EQ(FormatGeneral(c.value, Culture::EnUS()), c.expected) << c.value;

    // Floats need their own shortest search: widened to double, 6.8f would print as
    // 6.800000190734863. The exponent also starts earlier, at 1e7f, yet 16777216.0f stays plain
    // with its eight significant digits.
    struct FloatCase {
        float value;
        const char* expected;
    };
    const FloatCase floats[] = {
        {6.8f, "6.8"},
        {0.1f, "0.1"},
        {1e7f, "1E+07"},
        {16777216.0f, "16777216"},
        {FLT_MAX, "3.4028235E+38"},
        {1e-5f, "1E-05"},
        {7.0f, "7"},
    };
    for (const FloatCase& c : floats)
        EXPECT_EQ(FormatGeneral(c.value, Culture::EnUS()), c.expected) << c.value;

    EXPECT_EQ(FormatGeneral(6.8, De()), "6,8");
    EXPECT_EQ(FormatGeneral(-42, Culture::EnUS()), "-42");
    EXPECT_EQ(FormatGeneral(INT64_MIN, Culture::EnUS()), "-9223372036854775808");
}

/*
 * Pins the texts the wrapper gives for amounts, mostly with tables of a value and its text. The
 * int form cuts off what is left after dividing, the double form rounds it to one decimal, and the
 * CPS form takes a suffix from 1000 on where the other two wait for 10000. Only numbers written
 * plainly by the first two forms follow the current culture. That culture is shared state, so the
 * fixture sets it before each test and resets it afterwards.
 */
#include "game/idle_kit/BMeta_LargeNumberWrapper.h"

#include "engine/text/Culture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

using Brennow::Meta::BMeta_LargeNumberWrapper;
using engine::Culture;

namespace {

// The plain path uses the current culture: the tests fix it to en-US unless they say otherwise.
class LargeNumberTest : public ::testing::Test {
protected:
    LargeNumberTest() { Culture::SetCurrent(Culture::EnUS()); }
    ~LargeNumberTest() override { Culture::ResetCurrent(); }
};

// The type of Value picks the overload: this table reaches the truncating int form, and DoubleCase
// the rounding one.
struct IntCase {
    std::int32_t Value;
    const char* Text;
};

// 10999 divided by 1000 gives 10 and the rest is dropped, so 999999 stays at 999K and does not
// reach 1M. Negative numbers lie below the threshold and are written in full, down to the smallest
// int.
TEST_F(LargeNumberTest, IntFormDividesWithoutRounding) {
    const IntCase cases[] = {
        {0, "0"},           {-250, "-250"},
        {9999, "9999"},     {10000, "10K"},
        {10999, "10K"},     {12345, "12K"},
        {999999, "999K"},   {1000000, "1M"},
        {1999999, "1M"},    {123456789, "123M"},
        {2147483647, "2B"}, {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
    };
    for (const IntCase& c : cases)
        EXPECT_EQ(BMeta_LargeNumberWrapper::WrapToCurrency(c.Value), c.Text) << c.Value;
}

struct DoubleCase {
    double Value;
    const char* Text;
};

// The suffix is settled before the rounding: 999999 becomes 999.999 and then 1000.0K, not 1M.
// 10999 leaves a fraction and shows as 11.0K, while 2000000 divides evenly and has no decimal.
TEST_F(LargeNumberTest, DoubleFormKeepsOneDecimalWhenAFractionIsLeft) {
    const DoubleCase cases[] = {
        {9999.4, "9999"},  {9999.6, "10000"}, // the threshold is tested before the rounding
        {10000, "10K"},    {10500, "10.5K"},    {10999, "11.0K"},  {12345, "12.3K"},     {999999, "1000.0K"},
        {1500000, "1.5M"}, {2000000, "2M"},     {2500000, "2.5M"}, {2147483647, "2.1B"}, {3e15, "3Qa"},
        {1e30, "1Nod"},    {1e33, "1000.0Nod"}, // ten divisions leave 999.9999999999999
        {-250.4, "-250"},
    };
    for (const DoubleCase& c : cases)
        EXPECT_EQ(BMeta_LargeNumberWrapper::WrapToCurrency(c.Value), c.Text) << c.Value;
}

// A change of the argument's type alone changes the label, as these pairs show.
TEST_F(LargeNumberTest, IntAndDoubleFormsDifferOnTheSameNumber) {
    EXPECT_EQ(BMeta_LargeNumberWrapper::WrapToCurrency(std::int32_t{999999}), "999K");
    EXPECT_EQ(BMeta_LargeNumberWrapper::WrapToCurrency(999999.0), "1000.0K");
    EXPECT_EQ(BMeta_LargeNumberWrapper::WrapToCurrency(std::int32_t{10999}), "10K");
    EXPECT_EQ(BMeta_LargeNumberWrapper::WrapToCurrency(10999.0), "11.0K");
}

// Fractions also show below the first suffix, so 0.5 stays 0.5. Negative values are under the
// threshold of 1000, which is why -1500 is not shortened.
TEST_F(LargeNumberTest, CpsFormHasNoPlainRange) {
    const DoubleCase cases[] = {
        {0.5, "0.5"}, {999, "999"}, {1000, "1K"}, {1500, "1.5K"}, {-1500, "-1500"}, {-0.5, "-0.5"},
    };
    for (const DoubleCase& c : cases)
        EXPECT_EQ(BMeta_LargeNumberWrapper::WrapToCurrencyCPS(c.Value), c.Text) << c.Value;
}

// Tg is reached after 14 divisions by 1000, and no suffix follows it. 1e48 therefore keeps the
// remaining 1000000 in front of it.
TEST_F(LargeNumberTest, ValuesPastTheLastSuffixStayOnIt) {
    EXPECT_EQ(BMeta_LargeNumberWrapper::WrapToCurrency(1e42), "1Tg");
    EXPECT_EQ(BMeta_LargeNumberWrapper::WrapToCurrency(1e45),
              "1000.0Tg"); // just under 1000 after 14 divisions
    EXPECT_EQ(BMeta_LargeNumberWrapper::WrapToCurrency(1e48), "1000000Tg");
    EXPECT_EQ(BMeta_LargeNumberWrapper::WrapToCurrencyCPS(1e48), "1000000Tg");
    const std::string largest = BMeta_LargeNumberWrapper::WrapToCurrency(std::numeric_limits<double>::max());
    EXPECT_TRUE(largest.ends_with("Tg")) << largest;
    // The largest double is about 1.8e308, which leaves about 1.8e266 before the suffix. More than
    // 200 characters means that it is written out in digits and not with an exponent.
    EXPECT_GT(largest.size(), 200u) << largest;
}

// None of these texts carries a suffix, whichever path the value takes.
TEST_F(LargeNumberTest, NonFiniteValuesReturnTheirTexts) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(BMeta_LargeNumberWrapper::WrapToCurrency(inf), "\u221E");
    EXPECT_EQ(BMeta_LargeNumberWrapper::WrapToCurrencyCPS(inf), "\u221E");
    // NaN is not below 10000 and goes through the suffixed path.
    EXPECT_EQ(BMeta_LargeNumberWrapper::WrapToCurrency(nan), "NaN");
    EXPECT_EQ(BMeta_LargeNumberWrapper::WrapToCurrencyCPS(nan), "NaN");
    // Negative infinity is below every threshold.
    EXPECT_EQ(BMeta_LargeNumberWrapper::WrapToCurrency(-inf), "-\u221E");
    EXPECT_EQ(BMeta_LargeNumberWrapper::WrapToCurrencyCPS(-inf), "-\u221E");
}

TEST_F(LargeNumberTest, OnlyThePlainPathUsesTheCurrentCulture) {
    Culture culture = Culture::FromName("sv-SE"); // minus sign U+2212, comma decimals
    // The signs are set here by hand, so the expected texts do not depend on what FromName fills
    // in.
    culture.NegativeSign = "\u2212";
    culture.NegativeInfinitySymbol = "\u2212\u221E";
    culture.DecimalSeparator = ",";
    Culture::SetCurrent(culture);
    EXPECT_EQ(BMeta_LargeNumberWrapper::WrapToCurrency(std::int32_t{-250}), "\u2212250");
    EXPECT_EQ(BMeta_LargeNumberWrapper::WrapToCurrency(-250.0), "\u2212250");
    EXPECT_EQ(BMeta_LargeNumberWrapper::WrapToCurrency(-std::numeric_limits<double>::infinity()),
              "\u2212\u221E");
    EXPECT_EQ(BMeta_LargeNumberWrapper::WrapToCurrency(10500.0), "10.5K");
    // This number has no suffix either, yet it keeps the ASCII minus, because the CPS form has no
    // plain path.
    EXPECT_EQ(BMeta_LargeNumberWrapper::WrapToCurrencyCPS(-1500), "-1500");
    EXPECT_EQ(BMeta_LargeNumberWrapper::WrapToCurrency(std::int32_t{12345}), "12K");
}

} // namespace

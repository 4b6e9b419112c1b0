// The two ways a record is read, from text (saves) and from a parsed document (content files), give the same
// values and the same errors.
#include "engine/serialization/JsonReader.h"
#include "engine/serialization/JsonWriter.h"
#include "tests/engine/serialization/Records.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

using namespace engine;
using namespace testrecords;

namespace {

// The test parameter: which of the two readers an instance goes through.
enum class Path { Save, Content };

// Note and Numbers start filled, so a null or a repeated list has something to clear. With empty
// defaults those tests would pass even if nothing were read.
struct Game {
    std::int32_t TotalMoney = 0;
    float SpawnDelay = 7;
    std::string CurrentScene = "Level 1";
    std::optional<std::string> Note = "kept";
    Inner Nested;
    std::vector<std::int32_t> Numbers{1};
    void Reflect(FieldVisitor& v) {
        v("TotalMoney", TotalMoney);
        v("SpawnDelay", SpawnDelay);
        v("CurrentScene", CurrentScene);
        v("Note", Note);
        v("Nested", Nested);
        v("Numbers", Numbers);
    }
};

// Each TEST_P on this fixture runs once per Path with the same expectations, so a difference
// between the readers fails under one name and passes under the other.
class BothReaders : public ::testing::TestWithParam<Path> {
protected:
    // Save reads straight from the text. Content parses the whole document first and then fills a
    // default T through a field bound to it, so that branch returns a value whenever it does not
    // throw. GetParam is valid only while a parameterised test runs, so plain TESTs must call
    // FromJson themselves.
    template <class T>
    static std::optional<T> Read(std::string_view text) {
        if (GetParam() == Path::Save)
            return FromJson<T>(text);
        T value;
        ReadJsonValue(ParseJsonDocument(text), MakeField(value));
        return value;
    }
    // The result is thrown away, as only the message matters. "(no error)" makes an unexpected
    // success visible in the comparison.
    template <class T>
    static std::string ErrorOf(std::string_view text) {
        try {
            Read<T>(text);
        } catch (const JsonException& e) {
            return e.what();
        }
        return "(no error)";
    }
};

struct Real {
    float V = 0;
    void Reflect(FieldVisitor& v) { v("V", V); }
};

TEST_P(BothReaders, EveryFloatTheWriterWritesReadsBackBitForBit) {
    // The fixed values sit at the edges of the format: the largest floats, the smallest normal
    // one, the smallest subnormals and, through nextafter, the direct neighbours of the limits.
    std::vector<float> values = {std::numeric_limits<float>::max(),
                                 -std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::denorm_min(),
                                 -std::numeric_limits<float>::denorm_min(),
                                 std::nextafter(std::numeric_limits<float>::min(), 0.0f),
                                 std::nextafter(std::numeric_limits<float>::max(), 0.0f),
                                 1e-05f,
                                 0.1f,
                                 6.8f,
                                 16777216.0f,
                                 1e+10f,
                                 -0.0f,
                                 0.0f};
    // The seed is fixed and the standard defines this generator's output, so a failing value turns
    // up again on the next run.
    std::mt19937 random(1604u);
    while (values.size() < 20000) {
        // Random bits reach every exponent, where a uniform range would give almost only large
        // values. Patterns for NaN and infinity are dropped, as those are written as words, and
        // the loop goes on until 20000 values are kept.
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (std::isfinite(f))
            values.push_back(f);
    }
    for (float value : values) {
        const std::string text = ToJson(Real{value}, false);
        float back = 0;
        // Caught here so that the failing text is reported and the remaining values are still
        // tried.
        try {
            back = Read<Real>(text)->V;
        } catch (const JsonException& e) {
            ADD_FAILURE() << text << ": " << e.what();
            continue;
        }
        // Comparing bits tells -0.0f from 0.0f, which == does not.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(value)) << text;
    }
}

TEST_P(BothReaders, ANumberIsRoundedOnceToTheNearestFloat) {
    constexpr float max = std::numeric_limits<float>::max();
    // From that midpoint a second rounding would go to the even neighbour, 1.0, instead of
    // 1.0000001. 16777217 is a true midpoint and does go to the even 16777216. A number too small
    // for a float becomes zero and is not an error.
    const std::pair<const char*, float> cases[] = {
        // Just above the midpoint between 1 and the next float: a double would land on the midpoint.
        {"1.00000005960464477539062501", 1.0000001f},
        {"1.00000005960464477539062499", 1.0f},
        // The same below the smallest subnormal.
        {"7."
         "00649232162408535461864791644958065640130970938257885878534141944895541342930300743319094181060791"
         "015625001e-46",
         std::numeric_limits<float>::denorm_min()},
        {"3.4028235E+38", max},
        {"-3.4028235E+38", -max},
        {"3.4028235677973366e38", max}, // below the rounding limit
        {"1e-400", 0.0f},
        {"12", 12.0f},
        {"16777217", 16777216.0f},
    };
    for (auto [number, expected] : cases) {
        const std::string text = std::string(R"({"V": )") + number + "}";
        EXPECT_EQ(Read<Real>(text)->V, expected) << number;
    }
    // 3.4028235677973367e38 differs from the accepted text above only in its last digit. That step
    // crosses the point where rounding would leave the float range, so it fails instead of
    // becoming the maximum.
    for (const char* number : {"3.40282357e38", "3.4028235677973367e38", "-1e39"})
        EXPECT_NE(ErrorOf<Real>(std::string(R"({"V": )") + number + "}").find("which is out of range"),
                  std::string::npos)
            << number;
}

TEST_P(BothReaders, AnOutOfRangeNumberIsQuotedCutToAReadableLength) {
    // 1e45 with half a million zeros after the point: too large for a float, fine for the parser.
    const std::string digits = "1" + std::string(45, '0') + "." + std::string(500'000, '0');
    const std::string error = ErrorOf<Real>(R"({"V": )" + digits + "}");
    EXPECT_NE(error.find("which is out of range"), std::string::npos) << error.substr(0, 200);
    EXPECT_LT(error.size(), 200u) << error.substr(0, 200);
}

TEST_P(BothReaders, AMemberGivenTwiceTakesTheLastValueWhateverItsCase) {
    // In the second text the field takes 2, 3 and 4 in turn: the exact spelling in the middle
    // gives no lasting priority. An unrelated member between two repeats changes nothing.
    const std::pair<const char*, std::int32_t> cases[] = {
        {R"({"TotalMoney": 1, "totalmoney": 2, "TotalMoney": 3})", 3},
        {R"({"totalmoney": 2, "TotalMoney": 3, "totalmoney": 4})", 4},
        {R"({"TotalMoney": 1, "TOTALMONEY": 5})", 5},
        {R"({"TotalMoney": 1, "Other": 9, "TotalMoney": 2})", 2},
    };
    for (auto [text, expected] : cases)
        EXPECT_EQ(Read<Game>(text)->TotalMoney, expected) << text;

    auto nested = Read<Game>(R"({"Nested": {"Count": 5}, "Nested": {"Label": "x"}, "Numbers": [1, 2],
                                 "Numbers": [3]})");
    EXPECT_EQ(nested->Nested.Count, 5); // the second object sets only its own member
    EXPECT_EQ(nested->Nested.Label, "x");
    // A repeated list starts afresh, unlike the repeated object above, whose members are merged.
    EXPECT_EQ(nested->Numbers, std::vector<std::int32_t>{3});
}

TEST_P(BothReaders, EveryValueOfAMemberGivenTwiceMustFitItsField) {
    // Earlier values are converted and not skipped, although a later one would replace them, so a
    // bad first value fails the read. The message spells the member as the text does, here
    // 'totalmoney', and not as the field is named.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"TotalMoney": "x", "TotalMoney": 1})",
         "Member 'TotalMoney': expected a 32-bit integer, got a string"},
        {R"({"TotalMoney": 1, "totalmoney": "x"})",
         "Member 'totalmoney': expected a 32-bit integer, got a string"},
        {R"({"Nested": {"Count": true}, "Nested": {}})",
         "Member 'Nested.Count': expected a 32-bit integer, got true"},
    };
    for (auto [text, expected] : cases)
        EXPECT_EQ(ErrorOf<Game>(text), expected) << text;
}

TEST_P(BothReaders, NullReadsAsTheAbsentText) {
    // Null overwrites the defaults "Level 1", "kept" and "in"; it does not count as a missing
    // member. A plain string has no absent state and becomes empty, while the optional one becomes
    // nullopt.
    auto g = Read<Game>(R"({"CurrentScene": null, "Note": null, "Nested": {"Label": null}})");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->CurrentScene, "");
    EXPECT_EQ(g->Note, std::nullopt);
    EXPECT_EQ(g->Nested.Label, "");
    EXPECT_EQ(Read<Game>(R"({"Note": "there"})")->Note, std::optional<std::string>("there"));
}

// The list in braces after a field gives its former names. MaxMoneyReward has none, so it shows
// whether a value under "MoneyReward" reaches the wrong field.
struct Shop {
    std::int32_t MinMoneyReward = 5;
    std::int32_t MaxMoneyReward = 15;
    Inner Box;
    std::vector<Inner> Shelves;
    void Reflect(FieldVisitor& v) {
        v("MinMoneyReward", MinMoneyReward, {"MoneyReward"});
        v("MaxMoneyReward", MaxMoneyReward);
        v("Box", Box, {"Crate", "Chest"});
        v("Shelves", Shelves);
    }
};

TEST_P(BothReaders, AFieldIsReadUnderItsFormerNameWhenItsCurrentNameIsAbsent) {
    // A current name in another case still counts as current, so "minmoneyreward" beats
    // "MoneyReward". As the former value is then not converted, "seven" causes no error. Among
    // repeats of a former name the last wins, and with neither name present the default 5 stays.
    const std::pair<const char*, std::int32_t> cases[] = {
        {R"({"MoneyReward": 7})", 7},
        {R"({"moneyreward": 8})", 8},
        {R"({"MinMoneyReward": 9})", 9},
        // Both present: the current name wins wherever it stands, and the former value is not read.
        {R"({"MoneyReward": 7, "MinMoneyReward": 9})", 9},
        {R"({"MinMoneyReward": 9, "MoneyReward": 7})", 9},
        {R"({"MinMoneyReward": 9, "MoneyReward": "seven"})", 9},
        {R"({"MoneyReward": [1, {"deep": 2}], "minmoneyreward": 10})", 10},
        {R"({"MoneyReward": 1, "MoneyReward": 2})", 2},
        {R"({})", 5},
    };
    for (auto [text, expected] : cases) {
        auto shop = Read<Shop>(text);
        ASSERT_TRUE(shop) << text;
        EXPECT_EQ(shop->MinMoneyReward, expected) << text;
        EXPECT_EQ(shop->MaxMoneyReward, 15) << text;
    }

    // Chest sets Count to 3 and Label to "old", then Crate sets Count to 4 and leaves Label alone.
    // The order in the text decides, not the order of the names in Reflect, where Crate comes
    // first.
    auto nested = Read<Shop>(R"({"Shelves": [{"Count": 1}, {}], "Chest": {"Count": 3, "Label": "old"},
                                 "Crate": {"Count": 4}, "MaxMoneyReward": 20})");
    EXPECT_EQ(nested->Box.Count, 4); // the last of the former names
    EXPECT_EQ(nested->Box.Label, "old");
    EXPECT_EQ(nested->Shelves.size(), 2u);
    EXPECT_EQ(nested->MaxMoneyReward, 20);
    EXPECT_EQ(Read<Shop>(R"({"Box": {"Count": 6}, "Crate": {"Count": 4}})")->Box.Count, 6);
}

TEST_P(BothReaders, AValueUnderAFormerNameMustFitItsField) {
    // The path holds the name found in the text, so the message points at something that can be
    // searched for in the input.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"MoneyReward": "seven"})", "Member 'MoneyReward': expected a 32-bit integer, got a string"},
        {R"({"Crate": {"Count": true}})", "Member 'Crate.Count': expected a 32-bit integer, got true"},
        {R"({"Crate": [1]})", "Member 'Crate': expected an object (Inner), got a list"},
    };
    for (auto [text, expected] : cases)
        EXPECT_EQ(ErrorOf<Shop>(text), expected) << text;

    // A hundred brackets pass the limit of 64 and are never closed. The depth error therefore has
    // to be raised on the way down, before the end of the text is reached and reported as
    // malformed.
    std::string deep = R"({"Crate": )";
    for (int i = 0; i < 100; ++i)
        deep += "[";
    EXPECT_NE(ErrorOf<Shop>(deep).find("nesting deeper than 64 levels"), std::string::npos);
}

TEST(FormerNames, TheWriterWritesOnlyTheCurrentName) {
    Shop shop;
    shop.MinMoneyReward = 3;
    const std::string text = ToJson(shop, false);
    EXPECT_EQ(text,
              R"({"MinMoneyReward":3,"MaxMoneyReward":15,"Box":{"Count":1,"Label":"in"},"Shelves":[]})");
    // Text written under the current name reads back without the former ones.
    EXPECT_EQ(FromJson<Shop>(text)->MinMoneyReward, 3);
    // Shop gives two names to one field, which is accepted; four are too many.
    EXPECT_THROW(FormerNames({"a", "b", "c", "d"}), ArgumentException);
}

TEST(BlankText, WhiteSpaceOfAnyKindGivesNoRecord) {
    // Blank covers Unicode spaces and line separators as well as the ASCII ones. The last text
    // shows that a leading byte order mark is passed over before the rest is judged.
    const char* blank[] = {"\f",
                           "\v",
                           "\xC2\xA0",
                           "\xE2\x80\xA8",
                           "\xE2\x80\xA9",
                           "\xC2\x85",
                           "\xE3\x80\x80",
                           " \t\r\n\f\v\xC2\xA0\xE2\x80\xA8\xE2\x80\xA9",
                           "\xEF\xBB\xBF\xE2\x80\xAF"};
    for (const char* text : blank)
        EXPECT_FALSE(FromJson<Game>(text).has_value()) << text;
    // Anything else is read as JSON, and fails when it is not.
    const char* notBlank[] = {"\xC2", "\xE2\x80", "\xC2\xA0x", "\xE2\x80\x8B", "\xEF\xBB\xBF\xEF\xBB\xBF"};
    // The first two are UTF-8 sequences cut short. U+200B has no width but is not white space, and
    // only one byte order mark is passed over, so a second one counts as content.
    for (const char* text : notBlank)
        EXPECT_THROW(FromJson<Game>(text), JsonException) << text;
}

// The lambda puts Save or Content into the test names in place of an index, so a failure shows at
// once which reader is at fault.
INSTANTIATE_TEST_SUITE_P(Reading, BothReaders, ::testing::Values(Path::Save, Path::Content),
                         [](const auto& info) { return info.param == Path::Save ? "Save" : "Content"; });

} // namespace

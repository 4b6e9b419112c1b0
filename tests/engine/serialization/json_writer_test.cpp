/*
 * Writes records with ToJson and compares the result with the exact expected text, in both the
 * indented and the compact form. The members come out in the order in which Reflect visits them,
 * so reordering those calls changes the expected strings. Numbers are first checked alone through
 * FormatFloat, then strings, layout and finally a record with every kind of field. Small local
 * records isolate one rule each, and the shared Everything record joins them.
 */
#include "engine/serialization/JsonWriter.h"
#include "tests/engine/serialization/Records.h"

#include <gtest/gtest.h>

#include <limits>

using namespace engine;
using namespace testrecords;

namespace {

// Has no constructor, so tests can fill it in member order with braces, as in One{7.0f, text}.
struct One {
    float F = 0;
    std::optional<std::string> S;
    void Reflect(FieldVisitor& v) {
        v("F", F);
        v("S", S);
    }
};

TEST(JsonWriter, FloatsTakeTheShortestTextThatReadsBack) {
    // Only as many digits are written as the float needs: 123456789.0f is stored as 123456792, and
    // 123456790 is enough to find it again. Plain notation still holds at 123456790.0 and 0.0001,
    // while 1e9 and 1e-05 take an exponent of at least two digits. A whole number in plain
    // notation keeps ".0".
    const std::pair<float, const char*> cases[] = {
        {7.0f, "7.0"},
        {6.8f, "6.8"},
        {1e-05f, "1E-05"},
        {3.4028235e+38f, "3.4028235E+38"},
        {1e20f, "1E+20"},
        {-12.0f, "-12.0"},
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {0.0001f, "0.0001"},
        {0.1f, "0.1"},
        {123456789.0f, "123456790.0"},
        {1e9f, "1E+09"},
        {0.2f + 0.1f, "0.3"},
        {1.17549435e-38f, "1.1754944E-38"},
        {1.4e-45f, "1E-45"},
        {-2.5e-7f, "-2.5E-07"},
        {100.0f, "100.0"},
    };
    for (auto [value, expected] : cases)
        EXPECT_EQ(FormatFloat(value), expected) << "for " << expected;
}

TEST(JsonWriter, NonFiniteFloatsAreWrittenAsQuotedWords) {
    // JSON has no literal for NaN or infinity, so a bare word would make the text invalid.
    One nan{std::numeric_limits<float>::quiet_NaN(), std::nullopt};
    EXPECT_EQ(ToJson(nan, false), R"({"F":"NaN","S":null})");
    One inf{-std::numeric_limits<float>::infinity(), std::nullopt};
    EXPECT_EQ(ToJson(inf, false), R"({"F":"-Infinity","S":null})");
}

TEST(JsonWriter, StringsEscapeQuotesBackslashesAndControlCharacters) {
    // The strings with a length are built that way because of "\0": from a plain pointer it would
    // end at once and test the empty string. 0x1f is escaped but 0x7f is not, while U+0085, U+2028
    // and U+2029 are escaped although they lie outside ASCII. A byte that is not UTF-8 becomes the
    // replacement character U+FFFD.
    const std::pair<std::optional<std::string>, const char*> cases[] = {
        {"", R"("")"},
        {std::nullopt, "null"},
        {"a\"b", R"("a\"b")"},
        {"a\\b", R"("a\\b")"},
        {"\t", R"("\t")"},
        {"\b\f\n\r", R"("\b\f\n\r")"},
        {std::string("\x01", 1), R"("\u0001")"},
        {std::string("\x1f\x7f", 2), "\"\\u001f\x7f\""},
        {std::string("\0", 1), R"("\u0000")"},
        {"\xC2\x85", R"("\u0085")"},
        {"\xE2\x80\xA8", R"("\u2028")"},
        {"\xE2\x80\xA9", R"("\u2029")"},
        {"\xC3\xA9", "\"\xC3\xA9\""},                 // é as it is
        {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""}, // an emoji (two UTF-16 units) as it is
        {"'/<>", R"("'/<>")"},
        {"\xFF", "\"\xEF\xBF\xBD\""}, // a byte that is not UTF-8
    };
    for (const auto& [text, expected] : cases) {
        One record{7.0f, text};
        // F stays 7.0 throughout, so the text around the string is constant and only the escaped
        // part varies.
        EXPECT_EQ(ToJson(record, false), std::string(R"({"F":7.0,"S":)") + expected + "}") << expected;
    }
}

struct Game {
    std::int32_t TotalMoney = 0;
    std::int32_t CurrentMoney = -12;
    float SpawnDelay = 7;
    std::string CurrentScene = "Level 1";
    bool OnBoardingDone = false;
    void Reflect(FieldVisitor& v) {
        v("TotalMoney", TotalMoney);
        v("CurrentMoney", CurrentMoney);
        v("SpawnDelay", SpawnDelay);
        v("CurrentScene", CurrentScene);
        v("OnBoardingDone", OnBoardingDone);
    }
};

TEST(JsonWriter, IndentedRecordHasOneMemberALineAndNoFinalLineFeed) {
    // The indented form puts a space after each colon, which the compact form below leaves out.
    // The text ends at the closing brace, so a caller who wants a final line feed has to add it.
    EXPECT_EQ(ToJson(Game{}, true), "{\n"
                                    "  \"TotalMoney\": 0,\n"
                                    "  \"CurrentMoney\": -12,\n"
                                    "  \"SpawnDelay\": 7.0,\n"
                                    "  \"CurrentScene\": \"Level 1\",\n"
                                    "  \"OnBoardingDone\": false\n"
                                    "}");
    EXPECT_EQ(
        ToJson(Game{}, false),
        R"({"TotalMoney":0,"CurrentMoney":-12,"SpawnDelay":7.0,"CurrentScene":"Level 1","OnBoardingDone":false})");
}

// Grid holds an empty row and a filled one, so both list layouts are also seen one level further
// down.
struct Nest {
    Inner Object;
    std::vector<std::int32_t> List{1, 2};
    std::vector<Inner> Empty;
    std::map<std::string, float> NoKeys;
    std::vector<std::vector<std::int32_t>> Grid{{}, {3}};
    void Reflect(FieldVisitor& v) {
        v("Object", Object);
        v("List", List);
        v("Empty", Empty);
        v("NoKeys", NoKeys);
        v("Grid", Grid);
    }
};

TEST(JsonWriter, NestedObjectsAndListsOpenOnTheMemberLineAndEmptyOnesStayThere) {
    // Each level adds two spaces. The 3 stands at six because it lies inside the record, Grid and
    // the row. An empty list or map closes on its own line, at whatever depth.
    EXPECT_EQ(ToJson(Nest{}, true), "{\n"
                                    "  \"Object\": {\n"
                                    "    \"Count\": 1,\n"
                                    "    \"Label\": \"in\"\n"
                                    "  },\n"
                                    "  \"List\": [\n"
                                    "    1,\n"
                                    "    2\n"
                                    "  ],\n"
                                    "  \"Empty\": [],\n"
                                    "  \"NoKeys\": {},\n"
                                    "  \"Grid\": [\n"
                                    "    [],\n"
                                    "    [\n"
                                    "      3\n"
                                    "    ]\n"
                                    "  ]\n"
                                    "}");
    EXPECT_EQ(ToJson(Nest{}, false),
              R"({"Object":{"Count":1,"Label":"in"},"List":[1,2],"Empty":[],"NoKeys":{},"Grid":[[],[3]]})");
}

TEST(JsonWriter, EveryKindInCompactForm) {
    RegisterShapes();
    // Fields that are not set below are written with their defaults, so changing a default of
    // Everything also changes the text expected here.
    Everything e;
    e.Maybe = "m";
    // std::map keeps its keys sorted, so "a" is written first although "b" is given first.
    e.Scores = {{"b", 2}, {"a", 1}};
    e.Held = std::make_unique<Circle>();
    e.Shapes.push_back(std::make_unique<Square>());
    e.Shapes.push_back(nullptr);
    // "$type" has to come first in a shape, as the reader refuses an object that opens with
    // another member. The shared Size follows, then the field of the concrete type.
    EXPECT_EQ(ToJson(e, false),
              R"({"Int":7,"Real":0.5,"Flag":true,"Text":"hello","Maybe":"m","State":3,)"
              R"("Position":{"x":1.0,"y":2.0,"z":3.0},"Tint":{"r":0.25,"g":0.5,"b":0.75,"a":1.0},)"
              R"("Turn":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},"Cell":{"x":4,"y":-5},)"
              R"("Nested":{"Count":1,"Label":"in"},"Numbers":[1,2],"Items":[],"Triple":[0.1,0.2,0.3],)"
              R"("Scores":{"a":1,"b":2},"Held":{"$type":"Circle","Size":1.0,"Radius":2.0},)"
              R"("Shapes":[{"$type":"Square","Size":1.0,"Filled":false},null]})");
}

} // namespace

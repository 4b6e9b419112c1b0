/*
 * Reads JSON text into records with FromJson and checks the resulting values, the defaults left in
 * place and the error texts. A record passes each field's name and reference to a FieldVisitor in
 * Reflect, and that one list serves both ToJson and FromJson. Round-trip tests write a record and
 * read it back, while the others start from handwritten text. Failures arrive as JsonException,
 * which ErrorOf turns into a string to compare. RegisterShapes runs first in the tests that read
 * polymorphic members.
 */
#include "engine/serialization/JsonReader.h"
#include "engine/serialization/JsonWriter.h"
#include "tests/engine/serialization/Records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine;
using namespace testrecords;

namespace {

// The initialisers are what a test sees when the text omits a member. SpawnDelay starts at 7 and
// CurrentScene at "Level 1", so a kept default can be told from a zeroed or emptied field.
struct Game {
    std::int32_t TotalMoney = 0;
    float SpawnDelay = 7;
    std::string CurrentScene = "Level 1";
    bool OnBoardingDone = false;
    void Reflect(FieldVisitor& v) {
        v("TotalMoney", TotalMoney);
        v("SpawnDelay", SpawnDelay);
        v("CurrentScene", CurrentScene);
        v("OnBoardingDone", OnBoardingDone);
    }
};

// Reads text as a Game, drops the result and returns the exception's message. A read that succeeds
// gives "(no error)", so a case that should have failed shows up as a plain string mismatch.
// Exceptions of other types pass through.
std::string ErrorOf(std::string_view text) {
    try {
        FromJson<Game>(text);
    } catch (const JsonException& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(JsonReader, EveryFieldKindRoundTrips) {
    RegisterShapes();
    Everything e;
    // The minimum is built by subtraction because 2147483648 does not fit an int, and the minus
    // sign is applied only after the literal is typed.
    e.Int = -2147483647 - 1;
    e.Real = 3.4028235e+38f;
    e.Flag = false;
    // A hex escape takes in every hex digit that follows it, so the spaces after \xA9 and \x80 are
    // needed: an 'a' right behind them would join the escape.
    e.Text = "a \"quoted\"\\ line\nwith \xC3\xA9 and \xF0\x9F\x98\x80 and \x01";
    // An empty text and an absent one are different values, written as "" and null, and must not
    // be merged on the way back.
    e.Maybe = "";
    e.State = Mood::Angry;
    e.Position = {-1.5f, 1e-05f, 6.8f};
    e.Tint = {0.1f, 0.2f, 0.3f, 0.4f};
    e.Turn = {0.5f, -0.5f, 0.5f, -0.5f};
    e.Cell = {-7, 2147483647};
    e.Nested = {42, "deep"};
    // The default list is not empty, so this shows that reading [] clears what the fresh record
    // already holds.
    e.Numbers = {};
    e.Items = {{1, "a"}, {2, ""}};
    e.Triple = {1, 2, 3};
    e.Scores = {{"x", 1}, {"", -3}};
    e.Held = std::make_unique<Square>();
    static_cast<Square&>(*e.Held).Filled = true;
    e.Shapes.push_back(std::make_unique<Circle>());
    // A null element must keep its place in the list, which is why two shapes are expected back.
    e.Shapes.push_back(nullptr);

    for (bool indented : {true, false}) {
        const std::string text = ToJson(e, indented);
        std::optional<Everything> back = FromJson<Everything>(text);
        ASSERT_TRUE(back.has_value());
        // Writing the result again compares all fields at once, including those not checked one by
        // one below, such as Flag, Tint, Turn and Triple.
        EXPECT_EQ(ToJson(*back, indented), text);
        EXPECT_EQ(back->Int, e.Int);
        EXPECT_EQ(back->Real, e.Real);
        EXPECT_EQ(back->Text, e.Text);
        EXPECT_EQ(back->Maybe, std::optional<std::string>(""));
        EXPECT_EQ(back->State, Mood::Angry);
        EXPECT_EQ(back->Position, e.Position);
        EXPECT_EQ(back->Cell, e.Cell);
        ASSERT_EQ(back->Items.size(), 2u);
        EXPECT_EQ(back->Items[1].Label, "");
        EXPECT_EQ(back->Scores.at(""), -3);
        // Shows that the concrete type was rebuilt and not just the base. It has to stop the test
        // on failure, as the static_cast on the next line is valid only for a Square.
        ASSERT_NE(dynamic_cast<Square*>(back->Held.get()), nullptr);
        EXPECT_TRUE(static_cast<Square&>(*back->Held).Filled);
        ASSERT_EQ(back->Shapes.size(), 2u);
        EXPECT_NE(dynamic_cast<Circle*>(back->Shapes[0].get()), nullptr);
        EXPECT_EQ(back->Shapes[1], nullptr);
    }
}

TEST(JsonReader, FloatsReadBackToTheSameSinglePrecisionValue) {
    struct F {
        float V = 0;
        void Reflect(FieldVisitor& v) { v("V", V); }
    };
    // The list holds the largest float, the smallest subnormal and negative zero. 16777217.0f is
    // already rounded to 16777216 in the source, as a float has 24 significant bits.
    for (float value : {0.1f, 6.8f, 1e-05f, 1.4e-45f, 3.4028235e+38f, -0.0f, 16777217.0f, 0.3f, 2.7182817f}) {
        F f{value};
        auto back = FromJson<F>(ToJson(f, false));
        ASSERT_TRUE(back);
        // -0.0f == 0.0f is true, so a lost sign would pass the value check alone.
        EXPECT_EQ(std::signbit(back->V), std::signbit(value));
        EXPECT_EQ(back->V, value) << ToJson(f, false);
    }
    // NaN is unequal to itself, so it is tested with isnan. It travels as a quoted word, which
    // means the reader has to accept that string for a float field.
    F nan{std::numeric_limits<float>::quiet_NaN()};
    EXPECT_TRUE(std::isnan(FromJson<F>(ToJson(nan, false))->V));
}

TEST(JsonReader, MembersMatchExactlyOrElseIgnoringCase) {
    auto g = FromJson<Game>(R"({"totalmoney": 5, "CURRENTSCENE": "Level 3"})");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->TotalMoney, 5);
    EXPECT_EQ(g->CurrentScene, "Level 3");
}

// The names differ only in case, and the order in Reflect matters: value is listed first, so it is
// the one an inexact name reaches.
struct Cased {
    std::int32_t value = 1;
    std::int32_t Value = 2;
    void Reflect(FieldVisitor& v) {
        v("value", value);
        v("Value", Value);
    }
};

TEST(JsonReader, AnExactMatchWinsOverACaseInsensitiveOne) {
    auto c = FromJson<Cased>(R"({"Value": 20})");
    EXPECT_EQ(c->value, 1);
    EXPECT_EQ(c->Value, 20);
    auto d = FromJson<Cased>(R"({"VALUE": 30})"); // no exact match: the first field ignoring case
    EXPECT_EQ(d->value, 30);
    EXPECT_EQ(d->Value, 2);
}

TEST(JsonReader, UnknownMembersAreIgnoredAndAbsentOnesKeepTheirDefaults) {
    // The unknown value nests a list and an object, so the reader has to skip all of it before it
    // can reach TotalMoney.
    auto g = FromJson<Game>(R"({"Extra": {"deep": [1, {"x": null}]}, "Other": "s", "TotalMoney": 9})");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->TotalMoney, 9);
    EXPECT_EQ(g->SpawnDelay, 7.0f);
    EXPECT_EQ(g->CurrentScene, "Level 1");
}

TEST(JsonReader, TheLastOfTwoEqualMembersWins) {
    EXPECT_EQ(FromJson<Game>(R"({"TotalMoney": 1, "TotalMoney": 2})")->TotalMoney, 2);
    // The three values are stored in turn, 1, 3 and 4. Position alone decides, as the next case
    // shows: a later inexact name replaces the value of an earlier exact one.
    EXPECT_EQ(FromJson<Game>(R"({"TotalMoney": 1, "totalmoney": 3, "TotalMoney": 4})")->TotalMoney, 4);
    EXPECT_EQ(FromJson<Game>(R"({"TotalMoney": 1, "totalmoney": 3})")->TotalMoney, 3);
}

TEST(JsonReader, EmptyTextWhiteSpaceAndNullGiveNoRecord) {
    // The last text is a UTF-8 byte order mark with nothing behind it. All of these differ from
    // {}, which does give a record, filled with defaults.
    for (const char* text : {"", "   ", "\n\t\r ", "null", "  null  ", "\xEF\xBB\xBF"})
        EXPECT_FALSE(FromJson<Game>(text).has_value()) << "'" << text << "'";
}

TEST(JsonReader, ListsAreReplacedNotAppended) {
    Everything e;
    // The field starts as [1, 2], so appending would leave three elements.
    auto back = FromJson<Everything>(R"({"Numbers": [5]})");
    EXPECT_EQ(back->Numbers, std::vector<std::int32_t>{5});
}

TEST(JsonReader, EnumsReadFromNumbersOrNames) {
    // A number is matched against the enumerator's value, so -2 is Angry. A name is matched
    // ignoring case, so "busy" finds Busy.
    EXPECT_EQ(FromJson<Everything>(R"({"State": -2})")->State, Mood::Angry);
    EXPECT_EQ(FromJson<Everything>(R"({"State": "Calm"})")->State, Mood::Calm);
    EXPECT_EQ(FromJson<Everything>(R"({"State": "busy"})")->State, Mood::Busy);
}

TEST(JsonReader, ReadsADictionaryKeyedByMemberName) {
    // A map can be the top-level type in place of a record. The second "a" replaces the first,
    // giving 3 and not 1.
    auto d = FromJson<std::map<std::string, float>>(R"({"a": 1, "b": 2.5, "a": 3})");
    ASSERT_TRUE(d);
    EXPECT_EQ(*d, (std::map<std::string, float>{{"a", 3.0f}, {"b", 2.5f}}));
    // JSON keys are strings, so integer keys are parsed from the member names. The empty object
    // under "-2" still makes an entry, an Inner with its defaults.
    auto n = FromJson<std::map<std::int32_t, Inner>>(R"({"1": {"Count": 5}, "-2": {}})");
    ASSERT_TRUE(n);
    EXPECT_EQ(n->at(1).Count, 5);
    EXPECT_EQ(n->at(-2).Label, "in");
    using IntMap = std::map<std::int32_t, Inner>;
    // The alias keeps the comma of the map's template arguments out of the macro call, where the
    // preprocessor would take it for an argument separator.
    EXPECT_THROW(FromJson<IntMap>(R"({"x": {}})"), JsonException);
}

TEST(JsonReader, FailuresNameTheMemberAndTheExpectedType) {
    // The form of a number counts, not just its value: 5.0 is whole but is refused for an integer.
    // 2147483648 is one above the largest 32-bit value. Numbers are quoted as the text spells
    // them, and a failure at the top level has no member to name.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"TotalMoney": "5"})", "Member 'TotalMoney': expected a 32-bit integer, got a string"},
        {R"({"TotalMoney": 5.0})", "Member 'TotalMoney': expected a 32-bit integer, got the number 5.0"},
        {R"({"TotalMoney": 2147483648})", "Member 'TotalMoney': expected a 32-bit integer, got the integer "
                                          "2147483648, which is out of range"},
        {R"({"TotalMoney": null})", "Member 'TotalMoney': expected a 32-bit integer, got null"},
        {R"({"SpawnDelay": true})", "Member 'SpawnDelay': expected a float, got true"},
        {R"({"SpawnDelay": 1e39})",
         "Member 'SpawnDelay': expected a float, got the number 1e39, which is out "
         "of range"},
        {R"({"CurrentScene": 3})", "Member 'CurrentScene': expected a string, got the integer 3"},
        {R"({"CurrentScene": {}})", "Member 'CurrentScene': expected a string, got an object"},
        {R"({"OnBoardingDone": 1})", "Member 'OnBoardingDone': expected a boolean, got the integer 1"},
        {R"({"OnBoardingDone": []})", "Member 'OnBoardingDone': expected a boolean, got a list"},
        {R"([])", "expected an object at the top level, got a list"},
        {R"(5)", "expected an object at the top level, got the integer 5"},
        {R"("text")", "expected an object at the top level, got a string"},
    };
    for (auto [text, expected] : cases)
        EXPECT_EQ(ErrorOf(text), expected) << text;
}

TEST(JsonReader, NestedFailuresGiveTheFullMemberPath) {
    // A path joins member names with dots and puts list positions, counted from zero, in brackets,
    // so the second item's Count is Items[1].Count. Too few elements are reported on the list
    // itself, too many at the last element that fits, Triple[2].
    const std::pair<const char*, const char*> cases[] = {
        {R"({"Items": [{}, {"Count": "x"}]})", "Member 'Items[1].Count': expected a 32-bit integer"},
        {R"({"Position": {"y": "up"}})", "Member 'Position.y': expected a float"},
        {R"({"Triple": [1, 2]})", "Member 'Triple': expected 3 elements, got 2"},
        {R"({"Triple": [1, 2, 3, 4]})", "Member 'Triple[2]': expected 3 elements, got more"},
        {R"({"Held": {"Size": 1}})", "Member 'Held': expected \"$type\" as the first member"},
        {R"({"Held": {"$type": "Triangle"}})", "Member 'Held': unknown Shape type 'Triangle'"},
        {R"({"Shapes": [{"$type": "Circle", "Radius": false}]})",
         "Member 'Shapes[0].Radius': expected a float, got false"},
        {R"({"State": 7})",
         "Member 'State': expected a Mood value, got the integer 7, which is out of range"},
        {R"({"State": "Sad"})", "Member 'State': expected a Mood value, got the unknown name 'Sad'"},
        {R"({"Scores": {"a": "b"}})", "Member 'Scores.a': expected a 32-bit integer, got a string"},
    };
    RegisterShapes();
    for (auto [text, expected] : cases) {
        std::string message = "(no error)";
        try {
            FromJson<Everything>(text);
        } catch (const JsonException& e) {
            message = e.what();
        }
        // Some expected texts are only the start of the message, so this looks for them inside it
        // instead of comparing the whole.
        EXPECT_NE(message.find(expected), std::string::npos) << text << " gave " << message;
    }
}

TEST(JsonReader, MalformedTextAndTrailingContentFail) {
    // Game has no field "a", so these cases also show that the value of an ignored member must
    // still be valid JSON. A raw control character in a string and a leading zero in a number are
    // both refused.
    for (const char* text :
         {"{", "{\"TotalMoney\": }", "{\"TotalMoney\" 1}", "{} x", "{}{}", "{} null", "{\"a\":1,}", "{'a':1}",
          "{\"a\":01}", "nul", "{\"a\":\"\x01\"}", "{\"a\":[1,2"}) {
        std::string message = ErrorOf(text);
        EXPECT_NE(message.find("malformed JSON"), std::string::npos) << text << " gave " << message;
    }
    // White space after the value is not trailing content.
    EXPECT_TRUE(FromJson<Game>("  {}  \n").has_value());
}

TEST(JsonReader, EnumOutsideItsUnderlyingRangeFails) {
    enum class Small : std::uint8_t { A };
    struct S {
        Small V = Small::A;
        void Reflect(FieldVisitor& v) { v("V", V); }
    };
    // 255 names no enumerator but fits std::uint8_t, so it is accepted. 256 and -1 are the first
    // values outside the range at either end.
    EXPECT_EQ(static_cast<int>(FromJson<S>(R"({"V": 255})")->V), 255);
    EXPECT_THROW(FromJson<S>(R"({"V": 256})"), JsonException);
    EXPECT_THROW(FromJson<S>(R"({"V": -1})"), JsonException);
}

TEST(JsonReader, ReferencesWithoutAResolverFailButNullIsFine) {
    struct R {
        Ref<GameObject> Target;
        void Reflect(FieldVisitor& v) { v("Target", Target); }
    };
    // Null needs no lookup, so the record is read. The path in the next case has to be resolved to
    // an object, and FromJson is given nothing to do that with.
    EXPECT_TRUE(FromJson<R>(R"({"Target": null})"));
    EXPECT_THROW(FromJson<R>(R"({"Target": "A/B"})"), JsonException);
}

} // namespace

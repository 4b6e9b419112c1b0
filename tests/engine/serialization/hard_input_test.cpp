// Bad input never crashes or hangs: it ends in a record, no record, or a JsonException.
#include "engine/serialization/JsonReader.h"
#include "engine/serialization/JsonWriter.h"
#include "tests/engine/serialization/Records.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <random>

using namespace engine;
using namespace testrecords;

namespace {

// The values 0, 1 and 2 also index the counts array in the random-input test, so a new outcome
// needs a larger array there.
enum class Outcome { Record, NoRecord, Error };

// Reduces a read to its outcome and drops the record. Only JsonException is caught: any other
// exception escapes and fails the test, which is how an unexpected kind of failure shows up.
Outcome Read(std::string_view text) {
    try {
        return FromJson<Everything>(text) ? Outcome::Record : Outcome::NoRecord;
    } catch (const JsonException&) {
        return Outcome::Error;
    }
}

TEST(JsonHardInput, DeepNestingIsRefusedWithoutRecursion) {
    // Arrays and objects are both tried. A reader that called itself once per level could run out
    // of stack at 200,000 levels.
    for (const std::string& open : {std::string("["), std::string("{\"a\":")}) {
        std::string deep;
        for (int i = 0; i < 200000; ++i)
            deep += open;
        EXPECT_EQ(Read(deep), Outcome::Error);
        // The same depth inside a member the record does not have: skipping unknown content has to
        // respect the limit too.
        EXPECT_EQ(Read("{\"Unknown\":" + deep), Outcome::Error);
        EXPECT_THROW(ParseJsonDocument(deep), JsonException);
    }
    // 64 levels are fine, even inside an ignored member.
    std::string ok = "{\"Unknown\":";
    for (int i = 0; i < 62; ++i)
        ok += "[";
    for (int i = 0; i < 62; ++i)
        ok += "]";
    EXPECT_EQ(Read(ok + "}"), Outcome::Record);
}

TEST(JsonHardInput, NumbersOutOfRange) {
    // The values lie just outside their types. -2147483649 is one below the smallest 32-bit
    // integer, and 9223372036854775808 is one above the largest signed 64-bit one. 4294967296
    // would turn into 0 if it were cut to 32 bits, so it has to be refused before narrowing. A
    // huge number in an unknown member is fine, because it is never stored.
    const std::pair<const char*, Outcome> cases[] = {
        {R"({"Int": 99999999999999999999999})", Outcome::Error},
        {R"({"Int": -2147483649})", Outcome::Error},
        {R"({"Int": 1e400})", Outcome::Error},
        {R"({"Real": -1e400})", Outcome::Error},
        {R"({"Real": 1e-400})", Outcome::Record}, // underflows to zero
        {R"({"Unknown": 123456789012345678901234567890})", Outcome::Record},
        {R"({"State": 9223372036854775808})", Outcome::Error},
        {R"({"Cell": {"x": 4294967296}})", Outcome::Error},
    };
    for (auto [text, expected] : cases)
        EXPECT_EQ(Read(text), expected) << text;
}

TEST(JsonHardInput, InvalidUtf8AndNulBytes) {
    // Bad bytes are refused in member names as well as in values. Texts with a NUL are built with
    // an explicit length, since a string made from a plain literal would end at the first NUL.
    const std::string cases[] = {
        "{\"Text\": \"\xC3\x28\"}",
        "{\"Text\": \"\xED\xA0\x80\"}", // an encoded surrogate
        "{\"Te\xFFxt\": 1}",
        "{\"Text\": \"\xF4\x90\x80\x80\"}", // beyond U+10FFFF
        std::string("{\"Text\": \"a\0b\"}", 14),
        std::string("{\0}", 3),
        std::string("{}\0", 3),
        std::string("\0", 1),
    };
    for (const std::string& text : cases)
        EXPECT_EQ(Read(text), Outcome::Error) << text;
    // An escaped NUL is a proper character.
    auto e = FromJson<Everything>(R"({"Text": "a\u0000b"})");
    ASSERT_TRUE(e);
    // The length of 3 is needed here too; without it the expected string would be just "a".
    EXPECT_EQ(e->Text, std::string("a\0b", 3));
}

TEST(JsonHardInput, FiftyMegabyteFilesEndInARecordOrAnError) {
    constexpr std::size_t size = 50u << 20;
    std::string text = "{\"Text\": \"" + std::string(size, 'x') + "\"}";
    auto big = FromJson<Everything>(text);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->Text.size(), size);

    std::string list = "{\"Unknown\": [";
    // The loop overshoots by at most 9 bytes and the ending adds 13, so the 32 spare bytes prevent
    // another reallocation of the large buffer.
    list.reserve(size + 32);
    while (list.size() < size)
        list += "123456789,";
    list += "0], \"Int\": 3}";
    // Int comes after the huge ignored list and defaults to 7, so a 3 shows that the list was
    // skipped to exactly its end.
    EXPECT_EQ(FromJson<Everything>(list)->Int, 3);

    std::string unterminated = "{\"Text\": \"" + std::string(size, 'y');
    try {
        FromJson<Everything>(unterminated);
        FAIL() << "no error";
    } catch (const JsonException& e) {
        EXPECT_LT(std::string(e.what()).size(), 400u); // the message does not quote the whole input
    }
}

TEST(JsonHardInput, ThousandsOfRandomAndTruncatedInputs) {
    // Has to come first: the record below holds a Circle and a Square, which are written under
    // their registered names.
    RegisterShapes();
    Everything e;
    e.Items = {{1, "a"}, {2, "b\n\"c\""}};
    e.Scores = {{"k", 1}};
    e.Held = std::make_unique<Circle>();
    e.Shapes.push_back(std::make_unique<Square>());
    const std::string valid = ToJson(e, true);
    ASSERT_EQ(Read(valid), Outcome::Record);

    int counts[3] = {};
    // Every truncation.
    for (std::size_t n = 0; n < valid.size(); ++n)
        ++counts[static_cast<int>(Read(valid.substr(0, n)))];

    // The fixed seed repeats the same inputs on each run, so a failure can be reproduced. The raw
    // generator output is used with %, because the standard distributions may differ between
    // libraries.
    std::mt19937 random(20240611u);
    // Mostly characters that JSON itself uses, so that many edits stay close to valid input, plus
    // a control byte and bytes that are not ASCII.
    const std::string alphabet = "{}[]\":,. -+eE0123456789tfnul\\\x01\x80\xC3\xFF$";
    for (int i = 0; i < 4000; ++i) {
        std::string text = valid;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int k = 0; k < edits; ++k) {
            // The position may equal the length. Inserting, erasing and resizing accept that, but
            // replacing a byte does not, hence the check in case 0.
            const std::size_t at = random() % (text.size() + 1);
            switch (random() % 4) {
            case 0: // replace a byte
                if (at < text.size())
                    text[at] = alphabet[random() % alphabet.size()];
                break;
            case 1: // insert one
                text.insert(at, 1, alphabet[random() % alphabet.size()]);
                break;
            case 2: // delete a run
                // The run is 0 to 7 bytes long, and erase stops at the end of the text by itself.
                text.erase(at, random() % 8);
                break;
            default: // truncate
                text.resize(at);
            }
        }
        ++counts[static_cast<int>(Read(text))];
    }
    // Pure noise too.
    for (int i = 0; i < 2000; ++i) {
        std::string text(random() % 64, ' ');
        for (char& c : text)
            c = alphabet[random() % alphabet.size()];
        ++counts[static_cast<int>(Read(text))];
    }
    // Guards the test itself: the inputs must include some that are still readable and some that
    // are refused. The main check is that each Read above returned at all.
    EXPECT_GT(counts[static_cast<int>(Outcome::Record)], 0);
    EXPECT_GT(counts[static_cast<int>(Outcome::Error)], 0);
}

} // namespace

/*
 * Runs PopulateCSV on single lines and compares the dictionary it fills. One field index selects
 * the key and another the value, and each successful call adds one entry. The failing cases check
 * that a bad index or a repeated key raises and leaves the earlier entries as they were.
 */
#include "utility/MParserExtensions.h"

#include "engine/core/Exceptions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <unordered_map>

using Dict = std::map<std::u16string, std::u16string>;

TEST(PopulateCSV, FilesTheColumnUnderTheIdField) {
    struct Case {
        std::u16string Line;
        int Column, Id;
        char16_t Separator;
        std::u16string Key, Value;
    };
    // The separator is one UTF-16 code unit. The case with U+1F5E1 holds a surrogate pair, two
    // units, which must come through the split intact. In the last case the separator never
    // occurs, so field 0 is the whole line and serves as both key and value.
    const Case cases[] = {
        {u"7;Sword;12", 1, 0, u';', u"7", u"Sword"},
        {u"7;Sword;12", 2, 0, u';', u"7", u"12"},
        {u"7;Sword;12", 0, 1, u';', u"Sword", u"7"}, // the key comes from id, not column
        {u"7;Sword;12", 1, 1, u';', u"Sword", u"Sword"},
        {u"a;;c", 1, 0, u';', u"a", u""},                 // two separators in a row: an empty field
        {u";x", 1, 0, u';', u"", u"x"},                   // an empty key is a key
        {u" 7 ; Sword ", 1, 0, u';', u" 7 ", u" Sword "}, // no trimming
        {u"\"a;b\";c", 1, 0, u';', u"\"a", u"b\""},       // no quoting
        {u"id\u00B7\U0001F5E1\u00B7x", 1, 0, u'\u00B7', u"id", u"\U0001F5E1"},
        {u"only", 0, 0, u',', u"only", u"only"},
    };
    for (const Case& c : cases) {
        // A fresh dictionary for each case lets the comparison below cover the entire content, so
        // an extra entry would fail as well.
        Dict dict;
        MParserExtensions::PopulateCSV(dict, c.Line, c.Column, c.Id, c.Separator);
        EXPECT_EQ(dict, (Dict{{c.Key, c.Value}}));
    }
}

TEST(PopulateCSV, MalformedLinesRaiseAndAddNothing) {
    struct Case {
        std::u16string Line;
        int Column, Id;
    };
    // Valid indices run from 0 to the field count minus one, for the value and the key alike. With
    // three fields, 3 is already out of range.
    const Case cases[] = {
        {u"7;Sword;12", 3, 0}, // past the last field
        {u"7;Sword;12", 1, 3},
        {u"7;Sword;12", -1, 0}, // negative indices
        {u"7;Sword;12", 1, -1},
        {u"7,Sword,12", 1, 0}, // another separator: one field only
        {u"", 1, 0},           // an empty line has one empty field
    };
    for (const Case& c : cases) {
        // The entry present beforehand shows that a failed call neither adds to nor clears the
        // dictionary.
        std::unordered_map<std::u16string, std::u16string> dict{{u"kept", u"1"}};
        EXPECT_THROW(MParserExtensions::PopulateCSV(dict, c.Line, c.Column, c.Id, u';'),
                     engine::IndexOutOfRangeException);
        EXPECT_EQ(dict.size(), 1u);
    }
    try {
        Dict dict;
        MParserExtensions::PopulateCSV(dict, u"7;Sword;12", 3, 0, u';');
        FAIL() << "no error for a missing column";
    } catch (const engine::IndexOutOfRangeException& e) {
        // The full text is compared, so the message must carry both the rejected index and the
        // number of fields found.
        EXPECT_STREQ(e.what(), "PopulateCSV: column 3 is outside the 3 fields of the line");
    }
}

TEST(PopulateCSV, ADuplicateKeyRaisesAndKeepsTheFirstValue) {
    Dict dict;
    MParserExtensions::PopulateCSV(dict, u"7;Sword;12", 1, 0, u';');
    EXPECT_THROW(MParserExtensions::PopulateCSV(dict, u"7;Shield;3", 1, 0, u';'), engine::ArgumentException);
    EXPECT_EQ(dict, (Dict{{u"7", u"Sword"}}));
    // The dictionary stays usable after the failed call, and a new key is accepted as usual.
    MParserExtensions::PopulateCSV(dict, u"8;Shield;3", 1, 0, u';');
    EXPECT_EQ(dict.size(), 2u);
}

/*
 * Edits, splits and counts UTF-16 text and formats percentages. Work is done one code unit at a
 * time, so a character stored as a surrogate pair is seen as two separate units. Results are new
 * strings that do not depend on the input staying alive.
 */
#include "utility/MStringExtensions.h"

#include "utility/MMathf.h"

#include <unicode/uchar.h>

namespace Tessal {

namespace {

bool IsUpperCaseLetter(char16_t unit) {
    return u_charType(static_cast<UChar32>(unit)) == U_UPPERCASE_LETTER;
}

// Letters, non-spacing marks, decimal digits and connectors such as the underscore make up words.
// A surrogate half falls into the default branch and ends a word.
bool IsWordUnit(char16_t unit) {
    switch (u_charType(static_cast<UChar32>(unit))) {
    case U_UPPERCASE_LETTER:
    case U_LOWERCASE_LETTER:
    case U_TITLECASE_LETTER:
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER:
    case U_NON_SPACING_MARK:
    case U_DECIMAL_DIGIT_NUMBER:
    case U_CONNECTOR_PUNCTUATION:
        return true;
    default:
        return false;
    }
}

std::string PercentText(float percent, bool includeSign) {
    std::string text = std::to_string(MMathf::RoundToInt(percent));
    if (includeSign)
        text += '%';
    return text;
}

} // namespace

std::u16string MStringExtensions::RemoveChar(OptionalText s, char16_t c) {
    std::u16string result;
    if (!s)
        return result;
    for (char16_t unit : *s)
        if (unit != c)
            result += unit;
    return result;
}

bool MStringExtensions::IsNotNullOrEmpty(OptionalText value) {
    return value && !value->empty();
}

std::u16string MStringExtensions::RemoveAfterChar(std::u16string_view value, std::u16string_view character) {
    const std::size_t i = value.find(character);
    // A match at the very start is treated like no match and returns the whole text, which also
    // covers an empty search text, since find reports that at 0. Otherwise "a-b" cut at "-" gives
    // "a".
    if (i == std::u16string_view::npos || i == 0)
        return std::u16string(value);
    return std::u16string(value.substr(0, i));
}

std::u16string MStringExtensions::RemoveBeforeChar(std::u16string_view value, std::u16string_view character) {
    const std::size_t i = value.find(character);
    if (i == std::u16string_view::npos || i == 0)
        return std::u16string(value);
    return std::u16string(value.substr(i + 1));
}

std::vector<std::u16string> MStringExtensions::SplitString(std::u16string_view save, OptionalText separator) {
    // An empty separator must leave here: find would match it at start each time, start would
    // never advance and the loop would not end.
    if (!separator || separator->empty())
        return {std::u16string(save)};
    std::vector<std::u16string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = save.find(*separator, start);
        if (at == std::u16string_view::npos) {
            parts.emplace_back(save.substr(start));
            return parts;
        }
        parts.emplace_back(save.substr(start, at - start));
        start = at + separator->size();
    }
}

std::int32_t MStringExtensions::GetWordCount(std::u16string_view s) {
    std::int32_t words = 0;
    bool inWord = false;
    for (char16_t unit : s) {
        const bool word = IsWordUnit(unit);
        // Counts only the step from a non-word unit into a word, so runs of spaces add nothing.
        // "it's 2 go" counts 4, because the apostrophe splits "it" from "s".
        if (word && !inWord)
            ++words;
        inWord = word;
    }
    return words;
}

std::string MStringExtensions::ToPercentString01(float f, bool includeSign) {
    // Scales a fraction before the shared rounding: 0.256 becomes 25.6 and then "26".
    const float percent = f * 100.0f;
    return PercentText(percent, includeSign);
}

std::string MStringExtensions::ToPercentString(float f, bool includeSign) {
    return PercentText(f, includeSign);
}

std::u16string MStringExtensions::ToSentence(std::u16string_view s) {
    std::u16string result;
    result.reserve(s.size() + s.size() / 2);
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The first unit never gets a space before it. "HelloBigWorld" becomes "Hello Big World",
        // and a run of capitals is spread out: "ABC" becomes "A B C".
        if (i > 0 && IsUpperCaseLetter(s[i]))
            result += u' ';
        result += s[i];
    }
    return result;
}

} // namespace Tessal

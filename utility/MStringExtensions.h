// Text helpers: remove characters, cut at a marker, split, count words, percentages, sentence case.
//
// Texts are UTF-16 code units (std::u16string): positions and lengths count units and every comparison is
// ordinal. Character classes come from ICU, one code unit at a time (a surrogate unit is no letter).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tessal {

/// A text that may be absent (std::nullopt).
using OptionalText = std::optional<std::u16string_view>;

/// Texts passed as std::u16string_view are always present; only RemoveChar, IsNotNullOrEmpty and the
/// separator of SplitString accept an absent text.
struct MStringExtensions {
    MStringExtensions() = delete;

    /// `s` without any occurrence of the unit `c`; the empty text when `s` is absent or empty.
    static std::u16string RemoveChar(OptionalText s, char16_t c);
    /// True when `value` is present and not empty.
    static bool IsNotNullOrEmpty(OptionalText value);
    /// The units before the first occurrence of `character`; `value` unchanged when it is absent or at 0.
    static std::u16string RemoveAfterChar(std::u16string_view value, std::u16string_view character);
    /// The units after the first unit of the first occurrence of `character` (the rest of a longer marker
    /// stays); `value` unchanged when it is absent or at 0.
    static std::u16string RemoveBeforeChar(std::u16string_view value, std::u16string_view character);
    /// The parts between occurrences of `separator`, empty ones kept; an absent or empty separator gives the
    /// whole text as the one part.
    static std::vector<std::u16string> SplitString(std::u16string_view save, OptionalText separator);
    /// The number of maximal runs of word units (letters, Mn marks, Nd digits, Pc connectors such as "_").
    static std::int32_t GetWordCount(std::u16string_view s);
    /// f * 100 rounded to the nearest integer (halves to even), in plain decimal, "%" appended with
    /// includeSign. NaN gives "0"; beyond the int range the int limit.
    static std::string ToPercentString01(float f, bool includeSign);
    /// The same without the multiplication.
    static std::string ToPercentString(float f, bool includeSign);
    /// A space before every upper-case letter (category Lu) that is not the first unit.
    static std::u16string ToSentence(std::u16string_view s);
};

} // namespace Tessal

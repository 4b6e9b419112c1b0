// The global text helper class, beside Tessal::MStringExtensions.
#pragma once

#include <string>
#include <string_view>

/// Texts are UTF-16 code units.
struct MStringExtensions {
    MStringExtensions() = delete;

    /// A space before every upper-case letter (category Lu) that is not the first unit.
    static std::u16string ToSentence(std::u16string_view Input);
};

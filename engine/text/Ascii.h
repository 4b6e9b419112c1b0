// ASCII-only letter case, for names and symbols compared without regard to case.
#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

/// 'A'..'Z' to 'a'..'z'; every other byte as it is.
constexpr char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// Equal byte for byte, ASCII letters compared without case.
constexpr bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

} // namespace engine

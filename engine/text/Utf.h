// UTF-8 <-> UTF-16 conversion. Texts in the game count UTF-16 code units; files and std::string hold UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace engine {

/// UTF-8 to UTF-16. Each maximal invalid byte sequence (stray continuation, truncated or overlong form,
/// encoded surrogate, value above U+10FFFF) becomes one U+FFFD. Never throws.
std::u16string ToUtf16(std::string_view text);
/// UTF-16 to UTF-8. A lone surrogate becomes U+FFFD. Never throws.
std::string ToUtf8(std::u16string_view text);
/// Number of UTF-16 code units that ToUtf16(text) gives, without building it.
size_t Utf16Length(std::string_view text);
/// Length in bytes of the white space character at the start of `text`, or 0. White space is the Unicode
/// set that .NET's char.IsWhiteSpace takes: tab to carriage return, space, U+0085, no-break spaces, the
/// U+2000 spaces, the line and paragraph separators, U+205F and U+3000.
size_t WhiteSpaceLength(std::string_view text);

} // namespace engine

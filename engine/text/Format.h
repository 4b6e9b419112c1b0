// Composite formatting: Format("Service {0} not found", name), with .NET's placeholder grammar.
#pragma once

#include "engine/text/Culture.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

/// One argument of Format: an integer, a float, a double, a bool ("True"/"False") or a text (UTF-8).
/// It refers to texts without copying them, so it must not outlive the call it is made for.
class FormatArg {
public:
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char8_t> &&
             !std::same_as<T, char16_t> && !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>)
        FormatArg(T value) {
        if constexpr (std::signed_integral<T>) {
            _kind = Kind::Signed;
            _signed = value;
        } else {
            _kind = Kind::Unsigned;
            _unsigned = value;
        }
    }
    FormatArg(bool value) : _kind(Kind::Bool), _unsigned(value) {}
    FormatArg(float value) : _kind(Kind::Float), _double(value) {}
    FormatArg(double value) : _kind(Kind::Double), _double(value) {}
    FormatArg(std::string_view text) : _kind(Kind::Text), _text(text) {}
    FormatArg(const char* text) : _kind(Kind::Text), _text(text != nullptr ? text : "") {}
    FormatArg(const std::string& text) : _kind(Kind::Text), _text(text) {}

    /// The argument in `format` ("" default, "F<n>" fixed point, "0", "00", "000"... zero-padded digits, "G"
    /// or "R" for the default of floating point); texts and bools ignore the format. Throws FormatException
    /// for a format this kind of value does not know.
    std::string ToString(std::string_view format, const Culture& culture) const;

private:
    enum class Kind { Signed, Unsigned, Bool, Float, Double, Text };
    Kind _kind;
    int64_t _signed = 0;
    uint64_t _unsigned = 0;
    double _double = 0;
    std::string_view _text;
};

/// Replaces each {index[,alignment][:format]} of `pattern` by that argument; "{{" and "}}" are literal
/// braces. A malformed pattern or an index past the arguments throws FormatException.
std::string FormatArgs(const Culture& culture, std::string_view pattern, std::span<const FormatArg> args);

/// Composite formatting in the current culture.
template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return FormatArgs(Culture::Current(), pattern, list);
}

/// Composite formatting in `culture`.
template <class... Args>
std::string Format(const Culture& culture, std::string_view pattern, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return FormatArgs(culture, pattern, list);
}

} // namespace engine

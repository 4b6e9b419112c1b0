// The JSON writer: indented (two-space indent, one member or element a line, no final line feed) or
// compact text of any reflectable value, in field declaration order.
#pragma once

#include "engine/serialization/Reflection.h"

#include <string>
#include <string_view>

namespace engine {

/// JSON text of a field handle.
std::string WriteJson(const Field& value, bool indented);

/// JSON text of a record (or any reflectable value).
template <class T>
std::string ToJson(const T& value, bool indented) {
    return WriteJson(MakeField(const_cast<T&>(value)), indented);
}

/// The shortest text that reads back to the same single-precision value, with ".0" added when it has
/// neither a point nor an exponent (7.0, 6.8, 1E-05, 3.4028235E+38); NaN, Infinity and -Infinity as words.
std::string FormatFloat(float value);

/// A JSON string literal, quotes included.
std::string QuoteJsonString(std::string_view text);

/// The path of a scene object from its root: names joined with '/'.
std::string ObjectPath(const GameObject& object);

} // namespace engine

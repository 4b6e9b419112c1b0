// Text to number in a culture, like .NET's float.TryParse with NumberStyles.Float | AllowThousands.
#pragma once

#include "engine/text/Culture.h"

#include <string_view>

namespace engine {

/// Reads `text` (UTF-8) as a float: leading and trailing white space, a leading sign, digits with the
/// culture's group separators (only before the decimal separator, after the first digit), the culture's
/// decimal separator, an exponent ("e" or "E", optional sign, digits), or the culture's NaN and infinity
/// symbols (any case). Correctly rounded; too large gives infinity, too small zero. Returns false and sets
/// `result` to 0 for anything else; never throws.
bool TryParseFloat(std::string_view text, const Culture& culture, float& result);

} // namespace engine

// Durations in seconds to clock-style texts, and hh:mm:ss:SSS texts back to seconds.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Tessal {

/// Texts are UTF-8; lengths count UTF-16 code units. Numbers use engine::Culture::Current().
class MTime {
public:
    MTime() = default;

    /// `t` seconds in the format the flags select: hh:mm:ss.SSS, hh:mm:ss, mm:ss.SSS, mm:ss (minutes carry
    /// the hours), ss.SS or ss (seconds within the minute). Every field is truncated toward zero and keeps
    /// the sign of `t`; milliseconds are rounded once, halves away from zero, and may print as 1000. Other
    /// flag sets give std::nullopt.
    /// Whole seconds beyond the int range saturate, NaN counts as 0 whole seconds; a non-finite `t` prints
    /// the culture's NaN symbol as its milliseconds.
    static std::optional<std::string> FloatToTimeString(float t, bool displayHours, bool displayMinutes,
                                                        bool displaySeconds, bool displayMilliseconds);
    /// Seconds of a 12-unit text hh:mm:ss:SSS: each of the first four ":"-separated parts that reads as a
    /// float adds hours * 3600, minutes * 60, seconds and milliseconds / 1000; parts that do not read add
    /// nothing. A text that splits into fewer parts adds the parts it has (so hh:mm:ss.SSS reads too).
    /// Another length raises engine::FormatException.
    static float TimeStringToFloat(std::string_view timeInStringNotation);
};

} // namespace Tessal

/*
 * Turns seconds into colon-separated clock text and parses such text back. Formatting reduces the
 * float to saturated whole seconds, derives the fields by integer division and takes the
 * milliseconds from the float itself. Parsing checks the length, splits at the colons and sums the
 * parts that read as numbers. Both directions use the current culture.
 */
#include "utility/MTime.h"

#include "engine/core/Exceptions.h"
#include "engine/text/Culture.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/NumberParse.h"
#include "engine/text/Utf.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace Tessal {

namespace {

// The range tests come before the cast because converting NaN or an out-of-range float to an
// integer is undefined behaviour.
std::int32_t WholeSeconds(float t) {
    if (std::isnan(t))
        return 0;
    // The bound is 2^31, which a float holds exactly, unlike the int maximum 2147483647. -2^31
    // itself fits an int, so the lower test is strict.
    if (t >= 2147483648.0f)
        return std::numeric_limits<std::int32_t>::max();
    if (t < -2147483648.0f)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(t);
}

// Empty parts are kept, so n colons give n + 1 parts. The parts are views into `text`, which must
// outlive them.
std::vector<std::string_view> SplitAtColons(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(':', start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

} // namespace

std::optional<std::string> MTime::FloatToTimeString(float t, bool displayHours, bool displayMinutes,
                                                    bool displaySeconds, bool displayMilliseconds) {
    const engine::Culture& culture = engine::Culture::Current();
    const std::int32_t w = WholeSeconds(t);
    const std::int32_t hours = w / 3600;
    // For t = 3725.5, w is 3725: 1 hour, 62 % 60 = 2 minutes within it, or 62 total minutes, and 5
    // seconds.
    const std::int32_t minutesInHour = (w / 60) % 60;
    const std::int32_t totalMinutes = w / 60;
    const std::int32_t seconds = w % 60;
    // fmod keeps the sign of `t` and gives NaN when `t` is infinite; 3725.5 leaves 500.
    const float milliseconds = std::fmod(t * 1000.0f, 1000.0f);

    auto field = [&](std::string& text, std::int32_t value) {
        if (!text.empty())
            text.push_back(':');
        text.append(engine::FormatDigits(value, 2, culture));
    };
    auto millis = [&](std::string& text, int digits) {
        text.push_back('.');
        if (std::isfinite(milliseconds)) // rounded once, halves away from zero; the value lies within ±1000
            text.append(
                engine::FormatDigits(static_cast<std::int32_t>(std::round(milliseconds)), digits, culture));
        else
            text.append(engine::FormatDigits(milliseconds, digits, culture)); // the culture's NaN symbol
    };

    if (!displaySeconds || (displayHours && !displayMinutes))
        return std::nullopt;
    std::string text;
    if (displayHours) {
        field(text, hours);
        field(text, minutesInHour);
    } else if (displayMinutes) {
        field(text, totalMinutes);
    }
    field(text, seconds);
    if (displayMilliseconds)
        millis(text, displayMinutes ? 3 : 2);
    return text;
}

float MTime::TimeStringToFloat(std::string_view timeInStringNotation) {
    if (engine::Utf16Length(timeInStringNotation) != 12)
        throw engine::FormatException(
            "The time in the TimeStringToFloat method must be specified using a hh:mm:ss:SSS syntax");
    const std::vector<std::string_view> parts = SplitAtColons(timeInStringNotation);
    const engine::Culture& culture = engine::Culture::Current();
    // "01:02:05:500" sums to 3600 + 120 + 5 + 0.5 = 3725.5.
    float sum = 0;
    float value = 0;
    if (parts.size() > 0 && engine::TryParseFloat(parts[0], culture, value))
        sum += value * 3600.0f;
    if (parts.size() > 1 && engine::TryParseFloat(parts[1], culture, value))
        sum += value * 60.0f;
    if (parts.size() > 2 && engine::TryParseFloat(parts[2], culture, value))
        sum += value;
    if (parts.size() > 3 && engine::TryParseFloat(parts[3], culture, value))
        sum += value / 1000.0f;
    return sum;
}

} // namespace Tessal

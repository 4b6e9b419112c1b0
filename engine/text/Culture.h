// Number symbols of a culture ("en-US", "de-DE", ...) and the device's current culture.
#pragma once

#include <string>
#include <string_view>

namespace engine {

struct Culture {
    std::string Name; ///< "en-US"; empty for the invariant culture
    std::string DecimalSeparator = ".";
    std::string GroupSeparator = ",";
    std::string NegativeSign = "-";
    std::string PositiveSign = "+";
    std::string NaNSymbol = "NaN";
    std::string PositiveInfinitySymbol = "Infinity";
    std::string NegativeInfinitySymbol = "-Infinity";

    /// The culture-independent symbols ("Infinity", "-Infinity"); what the "C" and "POSIX" locales give.
    static const Culture& Invariant();
    /// "en-US": point, comma, hyphen-minus, "\u221E" for infinity.
    static const Culture& EnUS();
    /// The culture named `name` ("de-DE", "fr", "pt-BR"); a language without known data keeps the invariant
    /// symbols under the given name.
    static Culture FromName(std::string_view name);
    /// The culture of a POSIX locale name ("de_DE.UTF-8@euro" -> "de-DE"); "", "C" and "POSIX" give
    /// Invariant().
    static Culture FromLocale(std::string_view locale);

    /// The device's culture, from the first non-empty of LC_ALL, LC_NUMERIC and LANG; read once, then kept.
    /// The reference stays valid for the whole run.
    static const Culture& Current();
    /// Replaces the current culture (tests, or a settings screen).
    static void SetCurrent(Culture culture);
    /// Forgets the current culture so that the next Current() reads the environment again.
    static void ResetCurrent();

    bool operator==(const Culture&) const = default;
};

} // namespace engine

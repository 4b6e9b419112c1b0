/*
 * Supplies the number symbols for a culture name and keeps track of the current culture. A POSIX
 * locale is reduced to a dashed name, the name's case is normalised, and a table lookup fills in
 * the symbols, with the language entry standing in for a region that has none. The current culture
 * is worked out from the environment on first use and stored in state shared by Current,
 * SetCurrent and ResetCurrent.
 */
#include "engine/text/Culture.h"

#include <cctype>
#include <cstdlib>
#include <deque>

namespace engine {

namespace {

constexpr const char* Nbsp = "\u00A0";
constexpr const char* NarrowNbsp = "\u202F";
constexpr const char* Apostrophe = "\u2019";
constexpr const char* Minus = "\u2212";

struct CultureData {
    std::string_view Key; // a language, or a language and region
    const char* Decimal;
    const char* Group;
    const char* Negative;
};

// Number symbols of the common cultures; a region entry overrides its language's.
constexpr CultureData Table[] = {
    {"en", ".", ",", "-"},           {"en-ZA", ",", Nbsp, "-"},       {"de", ",", ".", "-"},
    {"de-AT", ",", Nbsp, "-"},       {"de-CH", ".", Apostrophe, "-"}, {"de-LI", ".", Apostrophe, "-"},
    {"fr", ",", NarrowNbsp, "-"},    {"es", ",", ".", "-"},           {"es-MX", ".", ",", "-"},
    {"es-US", ".", ",", "-"},        {"es-419", ".", ",", "-"},       {"it", ",", ".", "-"},
    {"it-CH", ".", Apostrophe, "-"}, {"pt", ",", ".", "-"},           {"pt-PT", ",", Nbsp, "-"},
    {"nl", ",", ".", "-"},           {"da", ",", ".", "-"},           {"sv", ",", Nbsp, Minus},
    {"nb", ",", Nbsp, Minus},        {"no", ",", Nbsp, Minus},        {"nn", ",", Nbsp, Minus},
    {"fi", ",", Nbsp, Minus},        {"ru", ",", Nbsp, "-"},          {"uk", ",", Nbsp, "-"},
    {"pl", ",", Nbsp, "-"},          {"cs", ",", Nbsp, "-"},          {"sk", ",", Nbsp, "-"},
    {"hu", ",", Nbsp, "-"},          {"ro", ",", ".", "-"},           {"tr", ",", ".", "-"},
    {"el", ",", ".", "-"},           {"id", ",", ".", "-"},           {"vi", ",", ".", "-"},
    {"ja", ".", ",", "-"},           {"zh", ".", ",", "-"},           {"ko", ".", ",", "-"},
    {"th", ".", ",", "-"},           {"hi", ".", ",", "-"},
};

// Compares case-sensitively, so table keys must be in the form FromName produces: language lower,
// region upper.
const CultureData* Find(std::string_view key) {
    for (const CultureData& data : Table)
        if (data.Key == key)
            return &data;
    return nullptr;
}

// Cultures handed out by Current() live here for the whole run, so references to them never dangle.
struct CurrentState {
    // Appending to a deque leaves its existing elements in place; a vector could move them and
    // break references already handed out.
    std::deque<Culture> Kept;
    const Culture* Current = nullptr;
};

CurrentState& State() {
    static CurrentState state;
    return state;
}

// An empty variable counts as unset, so the search moves on to the next one.
const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

} // namespace

const Culture& Culture::Invariant() {
    static const Culture invariant;
    return invariant;
}

const Culture& Culture::EnUS() {
    static const Culture enUS = FromName("en-US");
    return enUS;
}

Culture Culture::FromName(std::string_view name) {
    // Normalise the case: language lower, region upper ("EN-us" -> "en-US").
    std::string normal(name);
    // Without a dash this is npos, so the loop below lowers the whole name.
    size_t dash = normal.find('-');
    for (size_t i = 0; i < normal.size(); ++i) {
        // std::tolower and std::toupper are undefined for negative values, which a plain char can
        // hold.
        auto c = static_cast<unsigned char>(normal[i]);
        normal[i] = static_cast<char>(i < dash ? std::tolower(c) : std::toupper(c));
    }
    Culture culture;
    culture.Name = normal;
    const CultureData* data = Find(normal);
    // "de-CH" has its own entry, while "de-DE" is not in the table and falls back to "de". The
    // culture's Name remains "de-DE" either way.
    if (data == nullptr)
        data = Find(std::string_view(normal).substr(0, dash));
    if (data == nullptr)
        return culture;
    culture.DecimalSeparator = data->Decimal;
    culture.GroupSeparator = data->Group;
    culture.NegativeSign = data->Negative;
    culture.PositiveInfinitySymbol = "\u221E";
    culture.NegativeInfinitySymbol = culture.NegativeSign + "\u221E";
    return culture;
}

Culture Culture::FromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    // The codeset is already cut off here, so "C.UTF-8" is also recognised as "C".
    if (name.empty() || name == "C" || name == "POSIX")
        return Invariant();
    std::string dashed(name);
    for (char& c : dashed)
        if (c == '_')
            c = '-';
    return FromName(dashed);
}

const Culture& Culture::Current() {
    CurrentState& state = State();
    if (state.Current == nullptr) {
        const char* locale = NonEmptyEnv("LC_ALL");
        if (locale == nullptr)
            locale = NonEmptyEnv("LC_NUMERIC");
        if (locale == nullptr)
            locale = NonEmptyEnv("LANG");
        // A string_view must not be built from a null pointer, so a missing locale becomes "",
        // which yields the invariant culture.
        state.Kept.push_back(FromLocale(locale != nullptr ? locale : ""));
        state.Current = &state.Kept.back();
    }
    return *state.Current;
}

void Culture::SetCurrent(Culture culture) {
    CurrentState& state = State();
    // Earlier cultures stay in Kept, so each call adds an entry and old references still read
    // their old symbols.
    state.Kept.push_back(std::move(culture));
    state.Current = &state.Kept.back();
}

void Culture::ResetCurrent() {
    // Only the pointer is cleared; the kept cultures remain alive for whoever still refers to
    // them.
    State().Current = nullptr;
}

} // namespace engine

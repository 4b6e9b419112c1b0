/*
 * Cuts a line into fields and fetches one by checked index for PopulateCSV. The fields are views
 * into the caller's text, which must outlive them.
 */
#include "utility/MParserExtensions.h"

std::vector<std::u16string_view> MParserExtensions::SplitFields(std::u16string_view str, char16_t separator) {
    std::vector<std::u16string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = str.find(separator, start);
        if (at == std::u16string_view::npos) {
            // The rest after the last separator is added even when empty, so "a;b;" split at ';'
            // gives three fields and an empty line gives one.
            fields.push_back(str.substr(start));
            return fields;
        }
        fields.push_back(str.substr(start, at - start));
        start = at + 1;
    }
}

std::u16string_view MParserExtensions::Field(const std::vector<std::u16string_view>& fields,
                                             std::int32_t index, const char* argument) {
    if (index < 0 || static_cast<std::size_t>(index) >= fields.size())
        throw engine::IndexOutOfRangeException("PopulateCSV: " + std::string(argument) + " " +
                                               std::to_string(index) + " is outside the " +
                                               std::to_string(fields.size()) + " fields of the line");
    return fields[static_cast<std::size_t>(index)];
}

// Files one column of a separated line into a text dictionary.
#pragma once

#include "engine/core/Exceptions.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// Texts are UTF-16 code units; the separator is one unit. No quoting, escaping or trimming.
struct MParserExtensions {
    MParserExtensions() = delete;

    /// Splits `str` at every `separator` (empty fields kept) and adds field `id` as the key with field
    /// `column` as its value. A `column` or `id` outside the fields raises engine::IndexOutOfRangeException,
    /// a key already present engine::ArgumentException; either way nothing is added.
    template <class Map>
    static void PopulateCSV(Map& dictionary, std::u16string_view str, std::int32_t column, std::int32_t id,
                            char16_t separator) {
        const std::vector<std::u16string_view> fields = SplitFields(str, separator);
        const std::u16string_view value = Field(fields, column, "column");
        const std::u16string_view key = Field(fields, id, "id");
        if (!dictionary.try_emplace(std::u16string(key), std::u16string(value)).second)
            throw engine::ArgumentException("PopulateCSV: the key of field " + std::to_string(id) +
                                            " is already in the dictionary");
    }

private:
    static std::vector<std::u16string_view> SplitFields(std::u16string_view str, char16_t separator);
    static std::u16string_view Field(const std::vector<std::u16string_view>& fields, std::int32_t index,
                                     const char* argument);
};

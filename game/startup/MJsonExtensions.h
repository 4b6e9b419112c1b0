// JSON text of records: the engine's writer and reader with their default settings.
#pragma once

#include "engine/core/Exceptions.h"
#include "engine/serialization/JsonReader.h"
#include "engine/serialization/JsonWriter.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

class MJsonExtensions {
public:
    MJsonExtensions() = delete;

    /// A failure that a record type raises while it is being read (not malformed or mistyped JSON).
    class SerializationException : public engine::Exception {
    public:
        using engine::Exception::Exception;
    };

    /// The record's JSON text: indented (two-space indent, a member a line) or compact.
    template <class T>
    static std::string ToJson(const T& objectToSave, bool indented) {
        return engine::ToJson(objectToSave, indented);
    }

    /// The record read from the text; no record for empty text, white space or null. Malformed or
    /// mistyped text raises engine::JsonException.
    template <class T>
    static std::optional<T> FromJson(std::string_view objectToLoad) {
        return engine::FromJson<T>(objectToLoad);
    }

    /// A dictionary read from a JSON object, member names as keys; none for empty text or null.
    template <class TKey, class TValue>
    static std::optional<std::map<TKey, TValue>> LoadDictionaryJson(std::string_view saveJson) {
        return engine::FromJson<std::map<TKey, TValue>>(saveJson);
    }
};

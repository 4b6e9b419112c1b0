// The JSON reader: reads JSON text into a record or a dictionary keyed by member name.
//
// Rules: members are matched to fields by name, exactly or else ignoring case (ASCII letters); a field's
// former names are matched the same way, and a member of a former name counts only when the record has no
// member of the field's current name; members that match no field are ignored; an absent member keeps the
// value the record's constructor gave. Members are read in the order of the text and every value must fit
// its field: a member given twice, under one spelling or two, takes the last value. A number is rounded once,
// from its decimal text, to the nearest float; it is out of range only when it rounds beyond the largest
// float. Null reads into a text field as the absent text (empty for a std::string). Empty text, Unicode
// white space only or the literal null give no record. Malformed JSON, a value that does not fit its field's
// type, a top-level value that is not an object, anything but white space after it, nesting deeper than 64
// levels: JsonException, whose message names the member and the expected type.
//
// Content files are parsed to a document first (ParseJsonDocument) and read from it (ReadJsonValue); the
// document keeps every member and the value each number reads as, so that both ways read alike.
#pragma once

#include "engine/core/Exceptions.h"
#include "engine/serialization/Reflection.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

/// A failure to read JSON; Member is the path of the member concerned ("Presets[1].Duration"), empty at
/// the top level.
class JsonException : public FormatException {
public:
    JsonException(std::string member, std::string reason);
    const std::string& Member() const { return _member; }
    const std::string& Reason() const { return _reason; }

private:
    std::string _member;
    std::string _reason;
};

/// Resolves the references found while reading: scene objects by path, templates and assets by name.
/// A lookup that finds nothing returns nullptr; one that is ambiguous or of the wrong type throws
/// FormatException with the reason.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    virtual GameObject* FindObject(std::string_view path) = 0;
    virtual std::shared_ptr<const void> FindTemplate(std::string_view name) = 0;
    virtual std::shared_ptr<const void> FindAsset(std::string_view name, std::type_index type) = 0;
};

struct JsonReadOptions {
    /// Without a resolver, a reference other than null is an error.
    ReferenceResolver* Resolver = nullptr;
    /// Content files reject members that match no field instead of ignoring them.
    bool RejectUnknownMembers = false;
    /// Deepest nesting of objects and lists accepted.
    int MaxDepth = 64;
};

/// Reads `text` into `target` (a record or a dictionary). False for empty or white-space text and null.
bool ReadJson(std::string_view text, const Field& target, const JsonReadOptions& options = {});

/// Applies a value from ParseJsonDocument to a field (content loading), by the same rules.
void ReadJsonValue(const nlohmann::ordered_json& value, const Field& target,
                   const JsonReadOptions& options = {});

/// Parses JSON text to a value, with the reader's depth limit; JsonException when malformed. An object keeps
/// every member in the order of the text, a repeated name too (find() answers the first, items() gives
/// all); a number with a fraction or an exponent holds the float it reads as, or its double value when that
/// is beyond the float range.
nlohmann::ordered_json ParseJsonDocument(std::string_view text, int maxDepth = 64);

/// The record read from `text`, or no record for empty text or null.
template <class T>
std::optional<T> FromJson(std::string_view text, const JsonReadOptions& options = {}) {
    std::optional<T> value(std::in_place);
    if (!ReadJson(text, MakeField(*value), options))
        return std::nullopt;
    return value;
}

} // namespace engine

/*
 * Holds the non-template helpers of reflection: readable type names, the capped list of former
 * names, a record's fields gathered through a collecting visitor, and strict parsing of integer
 * dictionary keys.
 */
#include "engine/serialization/Reflection.h"

#include <charconv>
#include <cstdlib>
#include <cxxabi.h>

namespace engine {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates the returned name with malloc, so it is copied into the result and
    // then freed; freeing null after a failure does nothing.
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string result = status == 0 && name != nullptr ? name : type.name();
    std::free(name);
    // Plain class names read better without their namespace.
    if (result.find('<') == std::string::npos)
        if (auto colon = result.rfind("::"); colon != std::string::npos)
            result.erase(0, colon + 2);
    return result;
}

FormerNames::FormerNames(std::initializer_list<std::string_view> names) {
    if (names.size() > _names.size())
        throw ArgumentException("A field takes at most " + std::to_string(_names.size()) + " former names");
    for (std::string_view name : names)
        _names[_count++] = name;
}

std::vector<FieldCollector::Entry> CollectFields(const RecordAccess& record) {
    FieldCollector collector;
    record.Reflect(record.Target, collector);
    return std::move(collector.Fields);
}

std::int32_t ParseIntKey(std::string_view key) {
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), value);
    // from_chars stops at the first character it cannot use, so the end check rejects "5x"; "+5"
    // and " 5" fail at once, and 2147483648 is out of range.
    if (error != std::errc() || end != key.data() + key.size() || key.empty())
        throw FormatException("The key '" + std::string(key) + "' is not a 32-bit integer");
    return value;
}

} // namespace engine

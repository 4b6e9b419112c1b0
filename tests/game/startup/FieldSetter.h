// Sets an editor field of a component or record by name, as content loading does (a field's former names
// are not matched).
#pragma once

#include "engine/serialization/Reflection.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

template <class Value>
class FieldSetter {
public:
    FieldSetter(std::string_view name, Value value) : _name(name), _value(std::move(value)) {}

    template <class Field>
    void operator()(std::string_view name, Field& field) {
        if constexpr (std::is_assignable_v<Field&, const Value&>)
            if (name == _name) {
                field = _value;
                _found = true;
            }
    }
    template <class Field>
    void operator()(std::string_view name, Field& field, const engine::FormerNames&) {
        (*this)(name, field);
    }
    bool Found() const { return _found; }

private:
    std::string_view _name;
    Value _value;
    bool _found = false;
};

template <class Target, class Value>
void SetField(Target& target, std::string_view name, Value value) {
    FieldSetter<Value> setter(name, std::move(value));
    target.Reflect(setter);
    if (!setter.Found())
        throw std::logic_error("no field " + std::string(name));
}

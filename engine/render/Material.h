// A material asset: a name and a colour. Renderers share materials through shared_ptr.
#pragma once

#include "engine/math/Color.h"
#include "engine/serialization/Reflection.h"

#include <memory>
#include <string>

namespace engine {

class Material {
public:
    Material() = default;
    explicit Material(std::string name, engine::Color color = engine::Color::White())
        : _name(std::move(name)), _color(color) {}

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    engine::Color GetColor() const { return _color; }
    void SetColor(engine::Color color) { _color = color; }

    void Reflect(FieldVisitor& v) { v("Color", _color); }

private:
    std::string _name;
    engine::Color _color = engine::Color::White();
};

} // namespace engine

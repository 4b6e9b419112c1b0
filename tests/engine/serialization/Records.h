// Records with every field kind, shared by the serialization tests.
#pragma once

#include "engine/serialization/Polymorphic.h"
#include "engine/serialization/Reflection.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testrecords {

// The numbers have a gap and a negative, so an entry's position in the name table never stands in
// for its value: Busy is entry 1 but has the value 3.
enum class Mood { Calm = 0, Busy = 3, Angry = -2 };
// The unnamed argument only selects the overload by type. The table is static because the returned
// span points into it and must stay valid after the call.
inline std::span<const engine::EnumName> EnumNames(Mood) {
    static constexpr engine::EnumName names[] = {{"Calm", 0}, {"Busy", 3}, {"Angry", -2}};
    return names;
}

struct Inner {
    std::int32_t Count = 1;
    std::string Label = "in";
    void Reflect(engine::FieldVisitor& v) {
        v("Count", Count);
        v("Label", Label);
    }
};

// The virtual destructor is required: Everything owns circles and squares through
// unique_ptr<Shape> and deletes them through this base.
struct Shape {
    virtual ~Shape() = default;
    float Size = 1;
    virtual void Reflect(engine::FieldVisitor& v) { v("Size", Size); }
};
struct Circle : Shape {
    float Radius = 2;
    void Reflect(engine::FieldVisitor& v) override {
        // The base call visits Size ahead of Radius; without it Size would be neither written nor
        // read for a Circle.
        Shape::Reflect(v);
        v("Radius", Radius);
    }
};
struct Square : Shape {
    bool Filled = false;
    void Reflect(engine::FieldVisitor& v) override {
        Shape::Reflect(v);
        v("Filled", Filled);
    }
};
// Ties each type name to its class. The random-input test calls this before it writes a record
// that holds a Circle and a Square.
inline void RegisterShapes() {
    engine::PolymorphicTypes<Shape>::Register<Circle>("Circle");
    engine::PolymorphicTypes<Shape>::Register<Square>("Square");
}

// Many defaults are non-zero, so a value that was read can be told from one left alone. Int starts
// at 7, for instance, and a test that expects 3 proves the member was reached.
struct Everything {
    std::int32_t Int = 7;
    float Real = 0.5f;
    bool Flag = true;
    std::string Text = "hello";
    std::optional<std::string> Maybe;
    Mood State = Mood::Busy;
    engine::Vector3 Position{1, 2, 3};
    engine::Color Tint{0.25f, 0.5f, 0.75f, 1};
    engine::Quaternion Turn{};
    engine::Vector2Int Cell{4, -5};
    Inner Nested;
    std::vector<std::int32_t> Numbers{1, 2};
    std::vector<Inner> Items;
    std::array<float, 3> Triple{0.1f, 0.2f, 0.3f};
    std::map<std::string, std::int32_t> Scores;
    std::unique_ptr<Shape> Held;
    std::vector<std::unique_ptr<Shape>> Shapes;

    void Reflect(engine::FieldVisitor& v) {
        v("Int", Int);
        v("Real", Real);
        v("Flag", Flag);
        v("Text", Text);
        v("Maybe", Maybe);
        v("State", State);
        v("Position", Position);
        v("Tint", Tint);
        v("Turn", Turn);
        v("Cell", Cell);
        v("Nested", Nested);
        v("Numbers", Numbers);
        v("Items", Items);
        v("Triple", Triple);
        v("Scores", Scores);
        v("Held", Held);
        v("Shapes", Shapes);
    }
};

} // namespace testrecords

// A capsule collider: Height end to end (caps included) along a local axis, Radius around it.
#pragma once

#include "engine/physics/Collider.h"
#include "engine/serialization/Reflection.h"

namespace engine {

enum class CapsuleAxis { X = 0, Y = 1, Z = 2 };
std::span<const EnumName> EnumNames(CapsuleAxis);

class CapsuleCollider : public Collider {
public:
    float Radius = 0.5f;
    float Height = 2.0f;
    CapsuleAxis Direction = CapsuleAxis::Y;

    void Reflect(FieldVisitor& v) {
        Collider::Reflect(v);
        v("Radius", Radius);
        v("Height", Height);
        v("Direction", Direction);
    }

    geometry::Shape WorldShape() const override;

protected:
    Vector3 ShapeFields() const override { return {Radius, Height, static_cast<float>(Direction)}; }
};

} // namespace engine

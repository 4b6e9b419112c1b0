// A box collider: Size around Center, turned and scaled with the object.
#pragma once

#include "engine/physics/Collider.h"
#include "engine/serialization/Reflection.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 Size = Vector3::One();

    geometry::Shape WorldShape() const override;

    void Reflect(FieldVisitor& v) {
        Collider::Reflect(v);
        v("Size", Size);
    }

protected:
    Vector3 ShapeFields() const override { return Size; }
};

} // namespace engine

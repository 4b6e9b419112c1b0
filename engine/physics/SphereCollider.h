// A sphere collider: Radius around Center, scaled by the largest axis of the object's scale.
#pragma once

#include "engine/physics/Collider.h"
#include "engine/serialization/Reflection.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float Radius = 0.5f;

    void Reflect(FieldVisitor& v) {
        Collider::Reflect(v);
        v("Radius", Radius);
    }

    geometry::Shape WorldShape() const override;

protected:
    Vector3 ShapeFields() const override { return {Radius, 0, 0}; }
};

} // namespace engine

// Base of the sphere, box and capsule colliders: a shape on its object's transform, optionally a
// trigger volume.
//
// A collider is in the physics world while it is enabled on an active object that is not destroyed:
// deactivating, disabling or destroying it takes it out at once, and its contacts end without a callback.
// When a collider starts to overlap a trigger (or two triggers start to overlap), OnTriggerEnter runs once
// in the next physics step on every component of the trigger's object (given the other collider), then on
// every component of the other collider's object (given the trigger); see PhysicsWorld for the order.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Geometry.h"
#include "engine/serialization/Reflection.h"

#include <cstdint>

namespace engine {

class PhysicsWorld;

class Collider : public Component {
public:
    /// A trigger reports contacts and is otherwise passed through.
    bool IsTrigger = false;
    /// Centre of the shape in the object's local space.
    Vector3 Center{};

    /// The shape in world space, from the transform's position, rotation and scale.
    virtual geometry::Shape WorldShape() const = 0;
    /// WorldShape(), worked out again only when the collider's fields or its object's placement changed
    /// (for a collider on a root object; others work it out every time).
    const geometry::Shape& CurrentShape() const;
    /// False when a sphere of `radius` swept along the whole line through `origin` (unit `direction`)
    /// surely passes clear of the shape. For a collider on a root object whose scale and fields are those
    /// of its last worked-out shape this needs no shape: the shape keeps its distance from the object's
    /// position however the object moves or turns.
    bool MayBeTouched(Vector3 origin, Vector3 direction, float radius) const;
    /// The world-space box around WorldShape().
    geometry::Aabb Bounds() const { return WorldShape().Bounds(); }
    /// True while the collider takes part in contacts and queries.
    bool InWorld() const { return _physicsId != 0; }

    void Reflect(FieldVisitor& v) {
        v("IsTrigger", IsTrigger);
        v("Center", Center);
    }

protected:
    void OnEnable() final;
    void OnDisable() final;
    /// The fields of the kind of collider that make its shape, besides Center (NaN: never reuse it).
    virtual Vector3 ShapeFields() const;

private:
    struct ShapeSource {
        Vector3 Position, Scale, Center, Fields;
        Quaternion Rotation;
        bool operator==(const ShapeSource&) const = default;
    };
    mutable ShapeSource _shapeSource{};
    mutable bool _shapeKnown = false;
    mutable float _reach = -1; // how far the last shape reaches from its position; below 0: unknown
    mutable geometry::Shape _shape;

    friend class PhysicsWorld;
    std::uint64_t _physicsId = 0; // enable order; 0 when out of the world
    std::size_t _physicsSlot = 0;
};

} // namespace engine

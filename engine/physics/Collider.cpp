#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

#include <limits>

namespace engine {

Vector3 Collider::ShapeFields() const {
    const float unknown = std::numeric_limits<float>::quiet_NaN();
    return {unknown, unknown, unknown};
}

const geometry::Shape& Collider::CurrentShape() const {
    const Transform& t = GetTransform();
    if (t.Parent() != nullptr) {
        _shapeKnown = false;
        _shape = WorldShape();
        return _shape;
    }
    const ShapeSource source{t.LocalPosition(), t.LocalScale(), Center, ShapeFields(), t.LocalRotation()};
    if (!_shapeKnown || !(source == _shapeSource)) {
        _shape = WorldShape();
        _shapeSource = source;
        _shapeKnown = true;
    }
    return _shape;
}

void Collider::OnEnable() {
    Engine::Current().GetSystem<PhysicsWorld>().Add(*this);
}

void Collider::OnDisable() {
    if (!Engine::HasCurrent())
        return;
    if (auto* world = Engine::Current().FindSystem<PhysicsWorld>())
        world->Remove(*this);
}

} // namespace engine

/*
 * Caches a collider's world shape and puts the collider into the physics world or takes it out as
 * it is enabled and disabled. CurrentShape refreshes the shape and its reach; MayBeTouched only
 * reads them, so it answers true until CurrentShape has filled the cache.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {

bool UnitTurn(Quaternion q) {
    return std::fabs(Quaternion::Dot(q, q) - 1) < 1e-3f;
}

} // namespace

// NaN is unequal even to itself, so a collider kind that does not override this fails the source
// comparison and is rebuilt on each call.
Vector3 Collider::ShapeFields() const {
    const float unknown = std::numeric_limits<float>::quiet_NaN();
    return {unknown, unknown, unknown};
}

const geometry::Shape& Collider::CurrentShape() const {
    const Transform& t = GetTransform();
    // A parent can move without changing the local values compared below, so a child's shape is
    // not reused.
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
        // Only a plain turn keeps the shape's distances from the position.
        _reach = -1;
        if (UnitTurn(source.Rotation)) {
            const geometry::Ball ball = geometry::BoundingBall(_shape);
            _reach = (Vector3::Distance(ball.Centre, source.Position) + ball.Reach) * 1.01f + 1e-4f;
        }
    }
    return _shape;
}

bool Collider::MayBeTouched(Vector3 origin, Vector3 direction, float radius) const {
    const Transform& t = GetTransform();
    // The negated test also sends a NaN reach to the exact path.
    if (!_shapeKnown || !(_reach >= 0) || t.Parent() != nullptr)
        return true;
    if (!(t.LocalScale() == _shapeSource.Scale) || !(Center == _shapeSource.Center) ||
        !(ShapeFields() == _shapeSource.Fields) || !UnitTurn(t.LocalRotation()))
        return true;
    return !geometry::PassesClear({t.LocalPosition(), _reach}, origin, direction, radius);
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

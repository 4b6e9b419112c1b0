#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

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

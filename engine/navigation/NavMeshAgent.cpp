/*
 * Passes destination, velocity and distance calls to the navigation system, which keeps the
 * agent's run-time state, and falls back to false, zero or nothing while _system is null. No code
 * here assigns _system; that is left to the befriended NavigationSystem, with OnEnable and
 * OnDisable asking it to add or remove the agent.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavigationSystem.h"

#include <algorithm>

namespace engine {

NavMeshAgent::NavMeshAgent() = default;
NavMeshAgent::~NavMeshAgent() {
    // Covers an agent destroyed while still registered.
    if (_system != nullptr)
        _system->Remove(*this);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (_system == nullptr) {
        Log::Error(Name() +
                   ": SetDestination can only be called on an active agent that has been placed on a "
                   "NavMesh.");
        return false;
    }
    return _system->SetDestination(*this, target);
}

void NavMeshAgent::SetAvoidancePriority(int priority) {
    _priority = std::clamp(priority, 0, 99);
}

Vector3 NavMeshAgent::Velocity() const {
    return _system != nullptr ? _system->MotionOf(*this) : Vector3{};
}

void NavMeshAgent::SetVelocity(Vector3 velocity) {
    if (_system != nullptr)
        _system->SetVelocity(*this, velocity);
}

float NavMeshAgent::RemainingDistance() const {
    // An unregistered agent also reads 0, so 0 alone does not prove arrival.
    return _system != nullptr ? _system->RemainingOf(*this) : 0.0f;
}

void NavMeshAgent::OnEnable() {
    // Must come before Add: Reflect can store 150 unclamped, and this makes it 99 before the
    // system receives the agent.
    SetAvoidancePriority(_priority); // content writes the field directly
    Engine::Current().GetSystem<NavigationSystem>().Add(*this);
}

void NavMeshAgent::OnDisable() {
    if (_system != nullptr)
        _system->Remove(*this);
}

} // namespace engine

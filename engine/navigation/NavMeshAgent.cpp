/*
 * Keeps the agent registered with the navigation system while it is enabled and forwards
 * destinations to it; the movement itself happens in that system's step.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/PathCorridor.h"

#include <algorithm>

namespace engine {

// Defined here, where PathCorridor is complete, because the unique_ptr member needs the full type
// to delete it.
NavMeshAgent::NavMeshAgent() = default;
NavMeshAgent::~NavMeshAgent() = default;

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!_registered) {
        Log::Error(Name() +
                   ": SetDestination can only be called on an active agent that has been placed on a "
                   "NavMesh.");
        return false;
    }
    return Engine::Current().GetSystem<NavigationSystem>().SetDestination(*this, target);
}

void NavMeshAgent::SetAvoidancePriority(int priority) {
    _priority = std::clamp(priority, 0, 99);
}

float NavMeshAgent::RemainingDistance() const {
    // _remaining does not describe the new path until the next step has found it.
    if (_pathPending)
        return Vector3::Distance(GetTransform().Position(), _destination);
    return _hasPath ? _remaining : 0.0f;
}

void NavMeshAgent::OnEnable() {
    SetAvoidancePriority(_priority); // content writes the field directly
    Engine::Current().GetSystem<NavigationSystem>().Add(*this);
}

void NavMeshAgent::OnDisable() {
    // Disabling may come after the engine is gone, when there is nothing left to leave.
    if (!Engine::HasCurrent())
        return;
    if (auto* navigation = Engine::Current().FindSystem<NavigationSystem>())
        navigation->Remove(*this);
}

} // namespace engine

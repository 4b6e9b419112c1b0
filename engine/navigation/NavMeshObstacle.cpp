/*
 * Requests the navigation system on waking, so it exists when the scene's load is announced.
 */
#include "engine/navigation/NavMeshObstacle.h"

#include "engine/core/Engine.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {

void NavMeshObstacle::Awake() {
    Engine::Current().GetSystem<NavigationSystem>();
}

} // namespace engine

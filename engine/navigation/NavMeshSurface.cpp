#include "engine/navigation/NavMeshSurface.h"

#include "engine/core/Engine.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {

void NavMeshSurface::Awake() {
    Engine::Current().GetSystem<NavigationSystem>(); // present when the scene's load is announced
}

} // namespace engine

/*
 * Registers the three navigation component classes with ComponentTypes, each under a string equal
 * to its class name; renaming a class leaves its string unchanged.
 */
#include "engine/navigation/NavigationTypes.h"

#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/serialization/ComponentTypes.h"

namespace engine {

void RegisterNavigationTypes() {
    ComponentTypes::Register<NavMeshSurface>("NavMeshSurface");
    ComponentTypes::Register<NavMeshObstacle>("NavMeshObstacle");
    ComponentTypes::Register<NavMeshAgent>("NavMeshAgent");
}

} // namespace engine

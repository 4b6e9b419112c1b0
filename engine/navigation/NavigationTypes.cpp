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
    // An agent is placed by searching the mesh around it, in a box of four times its radius: a radius
    // beyond a level's size would search for ever.
    ComponentTypes::AddCheck<NavMeshAgent>("Radius", [](const NavMeshAgent& agent) -> std::string {
        constexpr float MaxRadius = 10;
        return agent.Radius >= 0 && agent.Radius <= MaxRadius ? "" : "a radius is from 0 to 10";
    });
}

} // namespace engine

// Marks a box on its object as walkable ground: the navigation mesh of a scene is built, when the scene
// loads, from the upward faces of every active surface's box.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/serialization/Reflection.h"

namespace engine {

class NavMeshSurface : public Component {
public:
    /// The box in the object's local space; a zero height gives a flat floor.
    Vector3 Center{};
    Vector3 Size{10, 0, 10};

    void Reflect(FieldVisitor& v) {
        v("Center", Center);
        v("Size", Size);
    }

protected:
    void Awake() override;
};

} // namespace engine

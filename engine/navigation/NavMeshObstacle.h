// A box on its object whose footprint is cut out of the navigation mesh when the scene loads (with the
// agent radius around it). Obstacles are read once per scene load; moving one later changes nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/serialization/Reflection.h"

namespace engine {

class NavMeshObstacle : public Component {
public:
    /// The box in the object's local space.
    Vector3 Center{};
    Vector3 Size = Vector3::One();

    void Reflect(FieldVisitor& v) {
        v("Center", Center);
        v("Size", Size);
    }

protected:
    void Awake() override;
};

} // namespace engine

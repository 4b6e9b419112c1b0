// A box collider: Size around Center, turned and scaled with the object.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 Size = Vector3::One();

    geometry::Shape WorldShape() const override;
};

} // namespace engine

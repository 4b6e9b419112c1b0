// An ordered list of waypoints that a customer walks through. The waypoints are scene objects whose world
// positions are read as the path is walked; the path does not own them.
#pragma once

#include "engine/core/Transform.h"
#include "engine/serialization/Reflection.h"

#include <vector>

class Path {
public:
    /// The waypoints in walking order.
    std::vector<engine::Ref<engine::Transform>> Points;

    void Reflect(engine::FieldVisitor& v) { v("Points", Points); }
};

// The local-to-world matrix of a transform, composed down its parent chain.
#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"

namespace engine {

/// Parent matrices times this transform's translation * rotation * scale.
Matrix4x4 LocalToWorldMatrix(const Transform& transform);

} // namespace engine

// The physics module's content types.
#pragma once

namespace engine {

/// Registers the sphere, box and capsule colliders (idempotent).
void RegisterPhysicsTypes();

} // namespace engine

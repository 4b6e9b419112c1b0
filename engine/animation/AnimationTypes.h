// The animation module's content types.
#pragma once

namespace engine {

/// Registers the layered animation player and the animation-clip asset (idempotent).
void RegisterAnimationTypes();

} // namespace engine

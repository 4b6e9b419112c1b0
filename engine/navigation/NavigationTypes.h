// The navigation module's content types.
#pragma once

namespace engine {

/// Registers the navigation surfaces, obstacles and agents (idempotent).
void RegisterNavigationTypes();

} // namespace engine

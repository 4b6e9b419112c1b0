// The render module's content types.
#pragma once

namespace engine {

/// Registers the renderers, cameras and the material and sprite assets (idempotent).
void RegisterRenderTypes();

} // namespace engine

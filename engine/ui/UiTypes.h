// The UI module's content types.
#pragma once

namespace engine {

/// Registers the canvas and its elements, world texts and the font asset (idempotent).
void RegisterUiTypes();

} // namespace engine

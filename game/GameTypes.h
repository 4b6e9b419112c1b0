// The game's component and asset types, registered by name for content files.
#pragma once

/// Registers every component and asset type of the game (idempotent).
void RegisterGameTypes();

// The feedback module's content types.
#pragma once

namespace engine {

/// Registers the feedback player, its effect kinds and the effect-list asset (idempotent).
void RegisterFeedbackTypes();

} // namespace engine

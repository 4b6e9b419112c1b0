/*
 * Keeps the UI system's set of world texts in step with enabling and disabling.
 */
#include "engine/ui/WorldText.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void WorldText::OnEnable() {
    Engine::Current().GetSystem<UiSystem>().Register(*this);
}

void WorldText::OnDisable() {
    Engine::Current().GetSystem<UiSystem>().Unregister(*this);
}

} // namespace engine

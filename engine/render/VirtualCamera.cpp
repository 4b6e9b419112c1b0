/*
 * Enters the camera into the contest for the view; each enable takes a fresh stamp, so re-enabling
 * wins ties of priority.
 */
#include "engine/render/VirtualCamera.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void VirtualCamera::OnEnable() {
    RenderSystem& system = Engine::Current().GetSystem<RenderSystem>();
    _stamp = system.NextActivationStamp();
    system.Register(*this);
}

void VirtualCamera::OnDisable() {
    Engine::Current().GetSystem<RenderSystem>().Unregister(*this);
}

} // namespace engine

/*
 * Copies the live virtual camera's world position and rotation onto this object when Apply runs,
 * and keeps the component registered with the RenderSystem while enabled.
 */
#include "engine/render/CameraBrain.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/VirtualCamera.h"

namespace engine {

VirtualCamera* CameraBrain::ActiveVirtualCamera() const {
    return _active.Get();
}

void CameraBrain::Apply() {
    VirtualCamera* live = Engine::Current().GetSystem<RenderSystem>().LiveVirtualCamera();
    // Stored before the null check, so ActiveVirtualCamera answers nullptr once no virtual camera
    // is live.
    _active = live;
    if (live == nullptr)
        return;
    const Transform& source = live->GetTransform();
    GetTransform().SetPositionAndRotation(source.Position(), source.Rotation());
}

void CameraBrain::OnEnable() {
    Engine::Current().GetSystem<RenderSystem>().Register(*this);
}

void CameraBrain::OnDisable() {
    Engine::Current().GetSystem<RenderSystem>().Unregister(*this);
}

} // namespace engine

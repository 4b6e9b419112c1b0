#include "engine/render/RenderSystem.h"

#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VirtualCamera.h"

namespace engine {

void RenderSystem::Register(Renderer& renderer) {
    _renderers.Add(renderer);
    if (auto* trail = dynamic_cast<TrailRenderer*>(&renderer))
        _trails.Add(*trail);
}

void RenderSystem::Unregister(Renderer& renderer) {
    _renderers.Remove(renderer);
    if (auto* trail = dynamic_cast<TrailRenderer*>(&renderer))
        _trails.Remove(*trail);
}

void RenderSystem::Register(Camera& camera) {
    _cameras.Add(camera);
}
void RenderSystem::Unregister(Camera& camera) {
    _cameras.Remove(camera);
}
void RenderSystem::Register(VirtualCamera& camera) {
    _virtualCameras.Add(camera);
}
void RenderSystem::Unregister(VirtualCamera& camera) {
    _virtualCameras.Remove(camera);
}
void RenderSystem::Register(CameraBrain& brain) {
    _brains.Add(brain);
}
void RenderSystem::Unregister(CameraBrain& brain) {
    _brains.Remove(brain);
}

VirtualCamera* RenderSystem::LiveVirtualCamera() const {
    VirtualCamera* best = nullptr;
    _virtualCameras.ForEach([&](VirtualCamera& camera) {
        if (best == nullptr || camera.Priority() > best->Priority() ||
            (camera.Priority() == best->Priority() && camera.ActivationStamp() > best->ActivationStamp()))
            best = &camera;
    });
    return best;
}

void RenderSystem::ApplyCameraBrains() {
    _brains.ForEach([](CameraBrain& brain) { brain.Apply(); });
}

void RenderSystem::OnLateUpdate(float /*deltaTime*/) {
    ApplyCameraBrains();
    const double now = _engine.GetTime().Time;
    _trails.ForEach([&](TrailRenderer& trail) { trail.Advance(now); });
}

void RenderSystem::OnEndOfFrame() {
    if (++_framesSinceCompact >= 60) {
        _framesSinceCompact = 0;
        _renderers.Compact();
        _trails.Compact();
        _cameras.Compact();
        _virtualCameras.Compact();
        _brains.Compact();
    }
}

void RenderSystem::OnSceneLoaded(Scene& /*scene*/) {
    ApplyCameraBrains();
}

} // namespace engine

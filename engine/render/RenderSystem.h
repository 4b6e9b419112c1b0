// The render model's bookkeeping: the enabled renderers, cameras and virtual cameras of active objects, the
// camera brains (applied after updates and tweens), trails, debug lines and editor gizmos.
//
// Components register themselves when enabled and leave when disabled; the window reads a RenderFrame.
#pragma once

#include "engine/core/Engine.h"
#include "engine/render/ComponentRegistry.h"

#include <cstdint>

namespace engine {

class Renderer;
class Camera;
class VirtualCamera;
class CameraBrain;
class TrailRenderer;

class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(Engine& engine) : _engine(engine) {}

    /// Late: camera brains run after the other systems' late updates (tweens, animation).
    int Order() const override { return 1000; }
    void OnLateUpdate(float deltaTime) override;
    void OnEndOfFrame() override;
    void OnSceneLoaded(Scene& scene) override;

    void Register(Renderer& renderer);
    void Unregister(Renderer& renderer);
    void Register(Camera& camera);
    void Unregister(Camera& camera);
    void Register(VirtualCamera& camera);
    void Unregister(VirtualCamera& camera);
    void Register(CameraBrain& brain);
    void Unregister(CameraBrain& brain);

    const ComponentRegistry<Renderer>& Renderers() const { return _renderers; }
    const ComponentRegistry<TrailRenderer>& Trails() const { return _trails; }
    const ComponentRegistry<Camera>& Cameras() const { return _cameras; }
    const ComponentRegistry<VirtualCamera>& VirtualCameras() const { return _virtualCameras; }

    /// The enabled virtual camera of highest priority (ties: enabled last), or nullptr.
    VirtualCamera* LiveVirtualCamera() const;
    /// Moves every camera brain to the live virtual camera now.
    void ApplyCameraBrains();
    std::uint64_t NextActivationStamp() { return ++_stamp; }

private:
    Engine& _engine;
    ComponentRegistry<Renderer> _renderers;
    ComponentRegistry<TrailRenderer> _trails;
    ComponentRegistry<Camera> _cameras;
    ComponentRegistry<VirtualCamera> _virtualCameras;
    ComponentRegistry<CameraBrain> _brains;
    std::uint64_t _stamp = 0;
    int _framesSinceCompact = 0;
};

} // namespace engine

// The render model's bookkeeping: the enabled renderers, cameras and virtual cameras of active objects, the
// camera brains (applied after updates and tweens), trails, debug lines and editor gizmos.
//
// Components register themselves when enabled and leave when disabled; the window reads a RenderFrame.
#pragma once

#include "engine/core/Engine.h"
#include "engine/render/ComponentRegistry.h"
#include "engine/render/Debug.h"
#include "engine/render/Gizmos.h"

#include <cstdint>
#include <vector>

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

    /// Debug lines still shown in this frame.
    const std::vector<DebugLine>& DebugLines() const { return _lines; }
    void AddLine(const DebugLine& line) { _lines.push_back(line); }

    /// True while the game plays (the default); the scene preview turns it off.
    bool IsPlaying() const { return _playing; }
    void SetPlaying(bool playing) { _playing = playing; }
    /// Asks every gizmo drawer for its shapes; empty while the game is playing.
    void CollectGizmos(std::vector<GizmoDraw>& out);
    Color GizmoColor() const { return _gizmoColor; }
    void SetGizmoColor(Color color) { _gizmoColor = color; }
    /// Records a shape; ignored outside CollectGizmos.
    void AddGizmo(GizmoDraw::GizmoShape shape, Vector3 center, Vector3 size);

private:
    Engine& _engine;
    ComponentRegistry<Renderer> _renderers;
    ComponentRegistry<TrailRenderer> _trails;
    ComponentRegistry<Camera> _cameras;
    ComponentRegistry<VirtualCamera> _virtualCameras;
    ComponentRegistry<CameraBrain> _brains;
    std::uint64_t _stamp = 0;
    std::vector<DebugLine> _lines;
    bool _playing = true;
    Color _gizmoColor = Color::White();
    std::vector<GizmoDraw>* _gizmoSink = nullptr;
    int _framesSinceCompact = 0;
};

} // namespace engine

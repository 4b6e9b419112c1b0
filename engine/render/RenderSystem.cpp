/*
 * Tracks the registered render components and does their work for each frame. Late update applies
 * the camera brains and then advances the trails; the end of the frame drops expired debug lines
 * and now and then compacts the registries. CollectGizmos opens a sink, walks the scenes calling
 * the drawers, and closes it; AddGizmo writes to that sink with the current gizmo colour.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VirtualCamera.h"

namespace engine {

// A trail goes into two registries: _renderers, from which it is drawn, and _trails, through which
// it is advanced. Unregister has to remove it from both.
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
    // With priority and stamp pairs (10, 3), (10, 5) and (5, 9) the second camera wins: the
    // highest priority decides first, then the larger stamp.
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
    // Brains go first, so the cameras are placed before the trails sample their positions.
    ApplyCameraBrains();
    const double now = _engine.GetTime().Time;
    _trails.ForEach([&](TrailRenderer& trail) { trail.Advance(now); });
}

void RenderSystem::OnEndOfFrame() {
    // Debug lines expire on unscaled time, unlike trails, so changing the time scale does not
    // alter how long they show. A line whose Until equals now is kept.
    const double now = _engine.GetTime().UnscaledTime;
    std::erase_if(_lines, [&](const DebugLine& line) { return line.Until < now; });
    if (++_framesSinceCompact >= 60) {
        _framesSinceCompact = 0;
        _renderers.Compact();
        _trails.Compact();
        _cameras.Compact();
        _virtualCameras.Compact();
        _brains.Compact();
    }
}

namespace {

void VisitGizmoDrawers(GameObject& object, Color& color) {
    // An inactive object ends the walk here, so its children are not visited either.
    if (!object.ActiveInHierarchy())
        return;
    // The callback may change the component list, so the loop uses an index and reads the size
    // again each time; the copied shared_ptr keeps the component alive during its own callback.
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
        const std::shared_ptr<Component> component = object.Components()[i];
        auto* drawer = dynamic_cast<GizmoDrawer*>(component.get());
        if (drawer == nullptr || !component->IsActiveAndEnabled())
            continue;
        // This refers to the system's _gizmoColor, so a colour set by one drawer does not carry
        // over to the next.
        color = Color::White();
        CallbackScope scope(component.get());
        // A standard exception is reported and the walk goes on; shapes the drawer added before
        // throwing stay in the list.
        try {
            drawer->OnDrawGizmos();
        } catch (const std::exception& error) {
            World::ReportException(component.get(), error);
        }
    }
    for (std::size_t i = 0; i < object.Children().size(); ++i) {
        const std::shared_ptr<GameObject> child = object.Children()[i];
        VisitGizmoDrawers(*child, color);
    }
}

} // namespace

void RenderSystem::CollectGizmos(std::vector<GizmoDraw>& out) {
    out.clear();
    // A sink that is already set means a collection is under way, so a nested call from a callback
    // returns here with its list cleared.
    if (_playing || _gizmoSink != nullptr)
        return;
    _gizmoSink = &out;
    for (Scene* scene : {&_engine.Scenes().ActiveScene(), &_engine.Scenes().PersistentScene()})
        for (std::size_t i = 0; i < scene->Roots().size(); ++i) {
            const std::shared_ptr<GameObject> root = scene->Roots()[i];
            VisitGizmoDrawers(*root, _gizmoColor);
        }
    _gizmoSink = nullptr;
}

void RenderSystem::AddGizmo(GizmoDraw::GizmoShape shape, Vector3 center, Vector3 size) {
    if (_gizmoSink != nullptr)
        _gizmoSink->push_back({shape, center, size, _gizmoColor});
}

void RenderSystem::OnSceneLoaded(Scene& /*scene*/) {
    // Places the cameras on loading instead of waiting for the next late update.
    ApplyCameraBrains();
}

} // namespace engine

/*
 * Static front for the current engine's RenderSystem, which holds the gizmo colour, the playing
 * flag and the shapes being collected. Without a current engine the setters and draw calls do
 * nothing, GetColor returns white and IsPlaying returns false.
 */
#include "engine/render/Gizmos.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {
RenderSystem* System() {
    return Engine::HasCurrent() ? &Engine::Current().GetSystem<RenderSystem>() : nullptr;
}
} // namespace

Color Gizmos::GetColor() {
    RenderSystem* system = System();
    return system != nullptr ? system->GizmoColor() : Color::White();
}

void Gizmos::SetColor(Color color) {
    if (RenderSystem* system = System())
        system->SetGizmoColor(color);
}

void Gizmos::DrawSphere(Vector3 center, float radius) {
    // GizmoDraw stores full extents, so the radius is doubled: radius 0.5 gives a size of 1 along
    // each axis.
    if (RenderSystem* system = System())
        system->AddGizmo(GizmoDraw::GizmoShape::SolidSphere, center, Vector3::One() * (radius * 2));
}

void Gizmos::DrawCube(Vector3 center, Vector3 size) {
    if (RenderSystem* system = System())
        system->AddGizmo(GizmoDraw::GizmoShape::SolidCube, center, size);
}

bool Application::IsPlaying() {
    RenderSystem* system = System();
    return system != nullptr && system->IsPlaying();
}

void Application::SetPlaying(bool playing) {
    if (RenderSystem* system = System())
        system->SetPlaying(playing);
}

} // namespace engine

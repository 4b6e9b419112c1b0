#include "engine/render/RenderFrame.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/PrimitiveMeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/TransformMatrix.h"

namespace engine {

void RenderFrame::Clear() {
    Camera.reset();
    Meshes.clear();
    Sprites.clear();
    Trails.clear();
    WorldTexts.clear();
    Lines.clear();
    Gizmos.clear();
    Ui.clear();
}

void RenderFrame::Collect(Engine& engine) {
    Clear();
    RenderSystem& system = engine.GetSystem<RenderSystem>();

    engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr)
        system.Cameras().ForEach([&](engine::Camera& c) {
            if (camera == nullptr)
                camera = &c;
        });
    if (camera != nullptr) {
        const Transform& t = camera->GetTransform();
        Camera = CameraView{
            camera->WorldToCameraMatrix(), camera->ProjectionMatrix(), t.Position(),         t.Forward(),
            camera->BackgroundColor(),     camera->PixelWidth(),       camera->PixelHeight()};
    }

    const double now = engine.GetTime().Time;
    system.Renderers().ForEach([&](Renderer& renderer) {
        if (auto* mesh = dynamic_cast<PrimitiveMeshRenderer*>(&renderer)) {
            Meshes.push_back({mesh->Mesh(), mesh->IsSkinned(), LocalToWorldMatrix(mesh->GetTransform()),
                              mesh->DrawColor(), mesh});
        } else if (auto* sprite = dynamic_cast<SpriteRenderer*>(&renderer)) {
            Sprites.push_back({sprite->GetSprite(), LocalToWorldMatrix(sprite->GetTransform()),
                               sprite->DrawColor(), sprite});
        } else if (auto* trail = dynamic_cast<TrailRenderer*>(&renderer)) {
            TrailDraw draw;
            draw.Color = trail->DrawColor();
            for (const auto& point : trail->Points()) {
                draw.Points.push_back(point.Position);
                draw.Widths.push_back(trail->WidthAt(static_cast<float>(now - point.Time)));
            }
            const Vector3 head = trail->GetTransform().Position();
            if (draw.Points.empty() || draw.Points.back() != head) {
                draw.Points.push_back(head);
                draw.Widths.push_back(trail->WidthAt(0));
            }
            if (draw.Points.size() >= 2)
                Trails.push_back(std::move(draw));
        }
    });

    UiSystem& ui = engine.GetSystem<UiSystem>();
    ui.CollectWorldTexts(WorldTexts);
    Lines = system.DebugLines();
    system.CollectGizmos(Gizmos);
    ui.CollectDraws(Ui);
}

} // namespace engine

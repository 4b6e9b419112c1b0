/*
 * Gathers what one frame draws from the running engine into plain lists: the camera view, meshes,
 * sprites, trails, texts, lines, gizmos and UI. Collect rebuilds the lists from the render and UI
 * systems, and reuses the storage of the previous frame where it can. Clear empties everything.
 */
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

// Unlike Collect, this also destroys the point lists inside Trails, so their storage has to be
// allocated again.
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
    // Lists of values with storage of their own (trails, canvas texts) are filled again in place.
    Camera.reset();
    Meshes.clear();
    Sprites.clear();
    RenderSystem& system = engine.GetSystem<RenderSystem>();

    // The tagged main camera wins; otherwise the first active one in registration order is taken.
    // ForEach cannot stop early, so the inner check keeps later cameras from replacing it. With
    // none at all, Camera stays empty.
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
    std::size_t trails = 0;
    system.Renderers().ForEach([&](Renderer& renderer) {
        // The base type catches skinned and plain meshes alike. A renderer of none of these three
        // kinds adds nothing.
        if (auto* mesh = dynamic_cast<PrimitiveMeshRenderer*>(&renderer)) {
            Meshes.push_back({mesh->Mesh(), mesh->IsSkinned(), LocalToWorldMatrix(mesh->GetTransform()),
                              mesh->DrawColor(), mesh});
        } else if (auto* sprite = dynamic_cast<SpriteRenderer*>(&renderer)) {
            Sprites.push_back({sprite->GetSprite(), LocalToWorldMatrix(sprite->GetTransform()),
                               sprite->DrawColor(), sprite});
        } else if (auto* trail = dynamic_cast<TrailRenderer*>(&renderer)) {
            // The ribbon runs through the trail's points and on to the object; it needs two points.
            const auto& points = trail->Points();
            const Vector3 head = trail->GetTransform().Position();
            const bool headIsLast = !points.empty() && points.back().Position == head;
            // Counts the object's position as a point unless the last point is already there. One
            // stored point elsewhere makes two and is drawn; one at the object makes a single
            // point and is skipped. The return leaves only this renderer's visit.
            if (points.size() + (headIsLast ? 0 : 1) < 2)
                return;
            // Takes over an entry of the previous frame if one is left, so its three lists keep
            // their capacity.
            TrailDraw& draw = trails < Trails.size() ? Trails[trails] : Trails.emplace_back();
            ++trails;
            draw.Color = trail->DrawColor();
            draw.Points.clear();
            draw.Widths.clear();
            draw.Fades.clear();
            for (const auto& point : points) {
                // Subtracted in double before narrowing, so ages stay precise late in a long
                // session: 10.0 - 9.6 gives 0.4. The three lists stay parallel, one entry per
                // point.
                const auto age = static_cast<float>(now - point.Time);
                draw.Points.push_back(point.Position);
                draw.Widths.push_back(trail->WidthAt(age));
                draw.Fades.push_back(trail->FadeAt(age));
            }
            if (!headIsLast) {
                draw.Points.push_back(head);
                draw.Widths.push_back(trail->WidthAt(0));
                draw.Fades.push_back(trail->FadeAt(0));
            }
        }
    });
    // Drops entries left from a frame with more trails: after five, a frame with three removes the
    // last two.
    Trails.resize(trails);

    UiSystem& ui = engine.GetSystem<UiSystem>();
    // WorldTexts, Gizmos and Ui are handed over with the previous frame's contents still in them.
    ui.CollectWorldTexts(WorldTexts);
    Lines = system.DebugLines();
    system.CollectGizmos(Gizmos);
    ui.CollectDraws(Ui);
}

} // namespace engine

/*
 * Each frame, Collect refills _model from the engine and translates its lists into the mesh,
 * triangle, line and overlay lists of a FrameDrawing, which it only appends to. With a camera,
 * ViewProjection is set before AddWorldTexts, which projects with it. World texts and canvas items
 * share frame.Overlay, so AddCanvas runs last to put the canvas after them. _byDepth and _ribbon
 * are scratch buffers, cleared before each use.
 */
#include "app/SceneDrawing.h"

#include <algorithm>

namespace app {
namespace {

using engine::Vector3;

// What the view shows when the scene has no camera.
constexpr engine::Color NoCameraBackground{0.1f, 0.1f, 0.1f, 1};

} // namespace

void SceneDrawing::Collect(engine::Engine& engine, Renderer& renderer, FrameDrawing& frame) {
    _model.Collect(engine);
    if (_model.Camera) {
        const engine::CameraView& camera = *_model.Camera;
        frame.Background = camera.Background;
        // Matrices apply to column vectors, so View acts first, then Projection.
        frame.ViewProjection = camera.Projection * camera.View;
        frame.FocalLength = camera.Projection(1, 1);

        for (const engine::MeshDraw& mesh : _model.Meshes)
            frame.Meshes.Add(mesh.Mesh, mesh.Model, mesh.Color);
        for (const engine::SpriteDraw& sprite : _model.Sprites)
            frame.Meshes.Sprites.push_back({sprite.Model, sprite.Color});
        // Any shape other than SolidSphere becomes a box. The identity rotation keeps gizmos
        // aligned to the world axes.
        for (const engine::GizmoDraw& gizmo : _model.Gizmos)
            frame.Meshes.Add(gizmo.Shape == engine::GizmoDraw::GizmoShape::SolidSphere
                                 ? engine::PrimitiveMesh::Sphere
                                 : engine::PrimitiveMesh::Box,
                             engine::Matrix4x4::TRS(gizmo.Center, engine::Quaternion::Identity(), gizmo.Size),
                             gizmo.Color);
        AddTrails(camera, frame);
        for (const engine::DebugLine& line : _model.Lines) {
            frame.Lines.push_back({line.Start, line.Color});
            frame.Lines.push_back({line.End, line.Color});
        }
        AddWorldTexts(camera, renderer.Text(), frame);
    } else {
        // The canvas is still drawn without a camera; ViewProjection and FocalLength keep the
        // values the caller left in them.
        frame.Background = NoCameraBackground;
    }
    AddCanvas(renderer, frame);
}

void SceneDrawing::AddTrails(const engine::CameraView& camera, FrameDrawing& frame) {
    for (const engine::TrailDraw& trail : _model.Trails) {
        // The shortest of the three lists sets the count, so index i is valid in all of them. Two
        // points are the least that give a direction, and the i - 1 below relies on that.
        const std::size_t n = std::min({trail.Points.size(), trail.Widths.size(), trail.Fades.size()});
        if (n < 2)
            continue;
        // A ribbon turned towards the camera, each point pushed out sideways by half its width: its colour
        // fades with the point's age along it and to nothing at its two edges, a soft streak of dust.
        _ribbon.clear();
        for (std::size_t i = 0; i < n; ++i) {
            // The direction runs to the next point; the last point has none and reuses the segment
            // before it. With n = 3 the directions are P1 - P0, P2 - P1 and P2 - P1.
            const Vector3 along = trail.Points[std::min(i + 1, n - 1)] - trail.Points[i == n - 1 ? i - 1 : i];
            Vector3 side = Vector3::Cross(along, camera.Position - trail.Points[i]).Normalized();
            side *= trail.Widths[i] * 0.5f;
            engine::Color middle = trail.Color, edge = trail.Color;
            middle.a *= trail.Fades[i];
            edge.a = 0;
            _ribbon.push_back({trail.Points[i] - side, edge});
            _ribbon.push_back({trail.Points[i], middle});
            _ribbon.push_back({trail.Points[i] + side, edge});
        }
        // Each point left three vertices, so n points give n - 1 segments of 12 corners. With n =
        // 3, the last segment starts at vertex 3 and reaches v[5], vertex 8, the last of nine.
        for (std::size_t i = 0; i + 1 < n; ++i) {
            // Left, middle, right at this point, then at the next one: two strips of two triangles.
            const ColourVertex* v = &_ribbon[3 * i];
            for (int corner : {0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4})
                frame.Triangles.push_back(v[corner]);
        }
    }
}

void SceneDrawing::AddWorldTexts(const engine::CameraView& camera, TextRenderer& text, FrameDrawing& frame) {
    // Farthest first, so nearer texts are drawn over them.
    _byDepth.clear();
    for (const engine::WorldTextDraw& draw : _model.WorldTexts) {
        const float depth = Vector3::Dot(draw.Position - camera.Position, camera.Forward);
        // Drops texts behind the camera or almost at its plane, which also keeps focal / depth
        // below finite and positive.
        if (depth > 1e-3f)
            _byDepth.emplace_back(depth, &draw);
    }
    // Stable, so texts at equal depth keep their order in the model and don't swap between frames.
    // The pointers refer into _model.WorldTexts, which must not change until the loop below ends.
    std::stable_sort(_byDepth.begin(), _byDepth.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });

    // Pixels per world unit at depth d: the projection's vertical focal length times half the height, over d.
    const float focal = camera.Projection(1, 1) * float(frame.Height) * 0.5f;
    for (const auto& [depth, draw] : _byDepth) {
        const engine::Vector4 clip =
            frame.ViewProjection * engine::Vector4{draw->Position.x, draw->Position.y, draw->Position.z, 1};
        if (clip.w <= 0)
            continue;
        // Maps -1..1 to pixels with y growing upwards: x = 0.5 on a 540 pixel wide frame gives
        // (0.25 + 0.5) * 540 = 405.
        const engine::Vector2 screen{(clip.x / clip.w * 0.5f + 0.5f) * float(frame.Width),
                                     (clip.y / clip.w * 0.5f + 0.5f) * float(frame.Height)};
        // The empty rectangle makes the alignment place the text around the projected point. With
        // Projection(1, 1) = 2 and a height of 960, focal is 960, so at depth 10 a run of size 0.5
        // comes out 48 pixels high.
        text.Layout(draw->Runs, draw->Font.get(), engine::Rect(screen.x, screen.y, 0, 0), draw->Alignment,
                    frame.Overlay, focal / depth);
    }
}

void SceneDrawing::AddCanvas(Renderer& renderer, FrameDrawing& frame) const {
    for (const engine::UiDraw& item : _model.Ui) {
        if (item.Kind == engine::UiDraw::DrawKind::Text) {
            renderer.Text().Layout(item.Runs, item.Font.get(), item.ScreenRect, item.Alignment,
                                   frame.Overlay);
            // Layout has already appended the quads of the text.
            continue;
        }
        const engine::Rect& r = item.ScreenRect;
        Quad q;
        q.Corners = {engine::Vector2{r.XMin(), r.YMin()},
                     {r.XMax(), r.YMin()},
                     {r.XMax(), r.YMax()},
                     {r.XMin(), r.YMax()}};
        q.Colour = item.Color;
        // A texture of 0 leaves the quad a plain colour.
        q.Texture = renderer.Sprites().Get(item.Sprite.get());
        frame.Overlay.push_back(q);
    }
}

} // namespace app

#include "app/SceneDrawing.h"

#include "engine/render/RenderFrame.h"

namespace app {
namespace {

// What the view shows when the scene has no camera.
constexpr engine::Color NoCameraBackground{0.1f, 0.1f, 0.1f, 1};

} // namespace

void SceneDrawing::Collect(engine::Engine& engine, TextRenderer& /*text*/, FrameDrawing& frame) {
    _model.Collect(engine);
    if (!_model.Camera) {
        frame.Background = NoCameraBackground;
        return;
    }
    const engine::CameraView& camera = *_model.Camera;
    frame.Background = camera.Background;
    frame.ViewProjection = camera.Projection * camera.View;

    for (const engine::MeshDraw& mesh : _model.Meshes)
        frame.Meshes.Add(mesh.Mesh, mesh.Model, mesh.Color);
    for (const engine::SpriteDraw& sprite : _model.Sprites)
        frame.Meshes.Sprites.push_back({sprite.Model, sprite.Color});
    AddTrails(camera.Position, frame);
}

void SceneDrawing::AddTrails(const engine::Vector3& eye, FrameDrawing& frame) const {
    using engine::Vector3;
    for (const engine::TrailDraw& trail : _model.Trails) {
        const std::size_t n = std::min(trail.Points.size(), trail.Widths.size());
        if (n < 2)
            continue;
        // A ribbon turned towards the camera: each point pushed out sideways by half its width.
        std::vector<Vector3> left(n), right(n);
        for (std::size_t i = 0; i < n; ++i) {
            const Vector3 along = trail.Points[std::min(i + 1, n - 1)] - trail.Points[i == n - 1 ? i - 1 : i];
            Vector3 side = Vector3::Cross(along, eye - trail.Points[i]).Normalized();
            side *= trail.Widths[i] * 0.5f;
            left[i] = trail.Points[i] - side;
            right[i] = trail.Points[i] + side;
        }
        for (std::size_t i = 0; i + 1 < n; ++i)
            for (const Vector3& p : {left[i], right[i], right[i + 1], left[i], right[i + 1], left[i + 1]})
                frame.Triangles.push_back({p, trail.Color});
    }
}

} // namespace app

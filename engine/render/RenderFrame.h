// Everything to draw for one frame, as plain values the window walks: the view, the meshes, sprites and
// trails of enabled renderers on active objects, the world-space texts, the debug lines, the gizmos (scene
// preview only) and the canvas items on top. Build one after Engine::Step; reuse it across frames.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Debug.h"
#include "engine/render/Gizmos.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiSystem.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Engine;
class Renderer;

/// The camera the frame is seen through.
struct CameraView {
    Matrix4x4 View;       // world to view (OpenGL: looking down -z)
    Matrix4x4 Projection; // view to clip
    Vector3 Position;
    Vector3 Forward;
    engine::Color Background;
    int PixelWidth = 0, PixelHeight = 0;
};

/// A built-in mesh with its object's local-to-world matrix.
struct MeshDraw {
    PrimitiveMesh Mesh = PrimitiveMesh::Box;
    bool Skinned = false;
    Matrix4x4 Model;
    engine::Color Color;
    const Renderer* Source = nullptr;
};

/// A unit quad in the object's x-y plane, centred on it.
struct SpriteDraw {
    std::shared_ptr<const engine::Sprite> Sprite;
    Matrix4x4 Model;
    engine::Color Color;
    const Renderer* Source = nullptr;
};

/// A ribbon through Points (oldest first, the last at the object), Widths[i] wide at Points[i], in Color with
/// its alpha times Fades[i] there.
struct TrailDraw {
    std::vector<Vector3> Points;
    std::vector<float> Widths;
    std::vector<float> Fades;
    engine::Color Color;
};

struct RenderFrame {
    /// The main camera, else the first enabled camera; empty when there is none.
    std::optional<CameraView> Camera;
    std::vector<MeshDraw> Meshes;
    std::vector<SpriteDraw> Sprites;
    std::vector<TrailDraw> Trails;
    /// Texts in the world, each to be drawn facing the camera.
    std::vector<WorldTextDraw> WorldTexts;
    std::vector<DebugLine> Lines;
    /// Only while the game is not playing.
    std::vector<GizmoDraw> Gizmos;
    /// Screen-space canvas items in draw order, drawn over everything else.
    std::vector<UiDraw> Ui;

    /// Fills this frame from the running engine's render model.
    void Collect(Engine& engine);
    void Clear();
};

} // namespace engine

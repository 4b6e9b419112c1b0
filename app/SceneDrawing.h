// Turns the engine's render model into one frame's drawing: the main camera's view of the mesh, sprite
// and trail renderers, then the canvases on top.
#pragma once

#include "app/Renderer.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderFrame.h"

namespace app {

class SceneDrawing {
public:
    /// Preview (the --scene option): gizmos are drawn, the game is not playing.
    void SetPreview(bool preview) { _preview = preview; }
    bool Preview() const { return _preview; }
    /// Fills `frame` (already cleared and sized) from the running engine.
    void Collect(engine::Engine& engine, TextRenderer& text, FrameDrawing& frame);

private:
    void AddTrails(const engine::Vector3& eye, FrameDrawing& frame) const;

    bool _preview = false;
    engine::RenderFrame _model;
};

} // namespace app

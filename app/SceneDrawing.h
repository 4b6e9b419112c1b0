// Turns what the running engine holds into one frame's drawing: the main camera's view of the mesh
// renderers, debug lines and gizmos, world-space texts, and the canvases on top.
#pragma once

#include "app/Renderer.h"
#include "engine/core/Engine.h"

namespace app {

class SceneDrawing {
public:
    /// Preview (the --scene option): gizmos are drawn, the game is not playing.
    void SetPreview(bool preview) { _preview = preview; }
    /// Fills `frame` (already cleared and sized) from the engine's active and persistent scenes.
    void Collect(engine::Engine& engine, TextRenderer& text, FrameDrawing& frame);

private:
    bool _preview = false;
};

} // namespace app

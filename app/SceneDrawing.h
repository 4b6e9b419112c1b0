// Turns the engine's render model into one frame's drawing: the main camera's view of the mesh, sprite
// and trail renderers, debug lines and (in the scene preview) gizmos; the world-space texts facing the
// camera; then the canvases on top.
#pragma once

#include "app/Renderer.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderFrame.h"

namespace app {

class SceneDrawing {
public:
    /// Fills `frame` (already cleared and sized) from the running engine.
    void Collect(engine::Engine& engine, Renderer& renderer, FrameDrawing& frame);

private:
    void AddTrails(const engine::CameraView& camera, FrameDrawing& frame);
    void AddWorldTexts(const engine::CameraView& camera, TextRenderer& text, FrameDrawing& frame);
    void AddCanvas(Renderer& renderer, FrameDrawing& frame) const;

    engine::RenderFrame _model;
    std::vector<std::pair<float, const engine::WorldTextDraw*>> _byDepth;
    std::vector<ColourVertex> _ribbon; // a trail's corners: left edge, middle and right edge at each point
};

} // namespace app

#include "app/SceneDrawing.h"

namespace app {

void SceneDrawing::Collect(engine::Engine& /*engine*/, TextRenderer& /*text*/, FrameDrawing& frame) {
    // Until the render model is drawn: a default camera over an empty scene.
    const float aspect = float(frame.Width) / float(frame.Height > 0 ? frame.Height : 1);
    frame.ViewProjection = Matrix4::Perspective(60, aspect, 0.3f, 1000) *
                           Matrix4::View({0, 10, -10}, engine::Quaternion::Euler(45, 0, 0));
}

} // namespace app

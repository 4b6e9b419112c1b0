// Draws coloured line segments in the world (debug lines), depth-tested.
#pragma once

#include "app/GlObjects.h"
#include "app/Matrix.h"
#include "engine/math/Color.h"

#include <vector>

namespace app {

struct LineVertex {
    engine::Vector3 Position;
    engine::Color Colour;
};

class LinePipeline {
public:
    LinePipeline();
    /// Draws pairs of vertices as segments.
    void Draw(const std::vector<LineVertex>& segments, const Matrix4& viewProjection);

private:
    GlProgram _program;
    GLint _viewProjection = -1;
    GlVertexArray _array;
    GlBuffer _buffer;
};

} // namespace app

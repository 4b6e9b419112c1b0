// Draws unlit, vertex-coloured lines (debug lines) and triangles (trails) in the world, depth-tested.
#pragma once

#include "app/DrawCounts.h"
#include "app/GlObjects.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"

#include <vector>

namespace app {

struct ColourVertex {
    engine::Vector3 Position;
    engine::Color Colour;
};

class ColourPipeline {
public:
    ColourPipeline();
    /// Draws pairs of vertices as segments.
    void DrawLines(const std::vector<ColourVertex>& segments, const engine::Matrix4x4& viewProjection,
                   DrawCounts& counts);
    /// Draws triples of vertices as triangles, both sides, blended.
    void DrawTriangles(const std::vector<ColourVertex>& triangles, const engine::Matrix4x4& viewProjection,
                       DrawCounts& counts);

private:
    void Draw(const std::vector<ColourVertex>& vertices, const engine::Matrix4x4& viewProjection, GLenum mode,
              std::size_t group, DrawCounts& counts);

    GlProgram _program;
    GLint _viewProjection = -1;
    GlVertexArray _array;
    GlBuffer _buffer;
};

} // namespace app

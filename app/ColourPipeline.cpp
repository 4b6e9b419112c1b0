/*
 * Sends coloured vertices to the GL as blended lines or triangles that are tested against the
 * depth buffer but write nothing to it. The constructor records the vertex layout once. Both
 * public draws then hand their primitive type and its vertex count to one shared method, which
 * refills the single buffer and issues one draw call.
 */
#include "app/ColourPipeline.h"

#include <cstddef>

namespace app {
namespace {

constexpr const char* VertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
uniform mat4 uViewProjection;
out vec4 vColour;
void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    vColour = aColour;
}
)";

constexpr const char* FragmentSource = R"(#version 330 core
in vec4 vColour;
out vec4 fragColour;
void main() { fragColour = vColour; }
)";

} // namespace

ColourPipeline::ColourPipeline()
    : _program(BuildProgram("colour", VertexSource, FragmentSource)), _array(MakeVertexArray()),
      _buffer(MakeBuffer()) {
    _viewProjection = UniformLocation(_program, "uViewProjection");
    // The vertex array remembers which buffer was bound when each attribute pointer was set, so
    // both are bound before the pointers. Draws refill this same buffer, which keeps the recorded
    // layout valid.
    glBindVertexArray(_array.Name());
    glBindBuffer(GL_ARRAY_BUFFER, _buffer.Name());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColourVertex),
                          reinterpret_cast<void*>(offsetof(ColourVertex, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColourVertex),
                          reinterpret_cast<void*>(offsetof(ColourVertex, Colour)));
    glBindVertexArray(0);
}

void ColourPipeline::DrawLines(const std::vector<ColourVertex>& segments,
                               const engine::Matrix4x4& viewProjection, DrawCounts& counts) {
    Draw(segments, viewProjection, GL_LINES, 2, counts);
}

void ColourPipeline::DrawTriangles(const std::vector<ColourVertex>& triangles,
                                   const engine::Matrix4x4& viewProjection, DrawCounts& counts) {
    Draw(triangles, viewProjection, GL_TRIANGLES, 3, counts);
}

void ColourPipeline::Draw(const std::vector<ColourVertex>& vertices, const engine::Matrix4x4& viewProjection,
                          GLenum mode, std::size_t group, DrawCounts& counts) {
    // Rounds down to whole primitives, dropping stray vertices at the end: 7 vertices in groups of
    // 2 give 7 / 2 * 2 = 6. A list shorter than one group draws and counts nothing.
    const std::size_t count = vertices.size() / group * group;
    if (count == 0)
        return;
    glUseProgram(_program.Name());
    glUniformMatrix4fv(_viewProjection, 1, GL_FALSE, viewProjection.Data());
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glBindVertexArray(_array.Name());
    glBindBuffer(GL_ARRAY_BUFFER, _buffer.Name());
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count * sizeof(ColourVertex)), vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(mode, 0, GLsizei(count));
    counts.Add(static_cast<long long>(count));
    glBindVertexArray(0);
    // Clearing the depth buffer obeys this mask too, so it must not stay off after the draw.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

} // namespace app

/*
 * Draws coloured vertices as blended, depth-tested line segments with a small shader of its own.
 * The constructor fixes the vertex layout in a vertex array, and Draw uploads the vertices afresh
 * on each call. A GL context must be current for both.
 */
#include "app/LinePipeline.h"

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

LinePipeline::LinePipeline()
    : _program(BuildProgram("line", VertexSource, FragmentSource)), _array(MakeVertexArray()),
      _buffer(MakeBuffer()) {
    _viewProjection = UniformLocation(_program, "uViewProjection");
    glBindVertexArray(_array.Name());
    glBindBuffer(GL_ARRAY_BUFFER, _buffer.Name());
    glEnableVertexAttribArray(0);
    // Stride and offsets follow LineVertex, but the component counts 3 and 4 are written out and
    // must match the fields' float counts.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                          reinterpret_cast<void*>(offsetof(LineVertex, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                          reinterpret_cast<void*>(offsetof(LineVertex, Colour)));
    glBindVertexArray(0);
}

void LinePipeline::Draw(const std::vector<LineVertex>& segments, const Matrix4& viewProjection) {
    if (segments.size() < 2)
        return;
    glUseProgram(_program.Name());
    // GL_FALSE means no transpose: Matrix4 already stores its columns one after another, as GL
    // expects.
    glUniformMatrix4fv(_viewProjection, 1, GL_FALSE, viewProjection.m.data());
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(_array.Name());
    glBindBuffer(GL_ARRAY_BUFFER, _buffer.Name());
    // Replacing the whole store lets the driver supply new memory instead of waiting for a draw
    // that still reads the old.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(segments.size() * sizeof(LineVertex)), segments.data(),
                 GL_STREAM_DRAW);
    // Rounds down to whole pairs: of 5 vertices all are uploaded but only 4 drawn.
    glDrawArrays(GL_LINES, 0, GLsizei(segments.size() / 2 * 2));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

} // namespace app

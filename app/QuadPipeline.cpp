/*
 * Batches coloured quads into triangles and draws them with a single shader, over whatever the
 * bound framebuffer holds. Draw sets the GL state and appends six vertices for each visible quad
 * to a shared list; Flush uploads and draws that list whenever the texture changes and once at the
 * end. The order of the quads is kept, so later ones cover earlier ones.
 */
#include "app/QuadPipeline.h"

#include <cstddef>
#include <cstdint>

namespace app {
namespace {

// Maps pixels to clip space: at a screen width of 540, x = 0 becomes -1, 270 becomes 0 and 540
// becomes 1.
constexpr const char* VertexSource = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColour;
void main() {
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
    vUv = aUv;
    vColour = aColour;
}
)";

constexpr const char* FragmentSource = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() { fragColour = texture(uTexture, vUv) * vColour; }
)";

} // namespace

QuadPipeline::QuadPipeline()
    : _program(BuildProgram("quad", VertexSource, FragmentSource)), _array(MakeVertexArray()),
      _buffer(MakeBuffer()), _white(MakeTexture()) {
    _screenSize = UniformLocation(_program, "uScreenSize");
    _texture = UniformLocation(_program, "uTexture");
    // The vertex array records the attribute layout along with the buffer bound when each pointer
    // is set, so the buffer must be bound before the pointer calls.
    glBindVertexArray(_array.Name());
    glBindBuffer(GL_ARRAY_BUFFER, _buffer.Name());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);

    // One opaque white texel: sampling it gives 1 in each channel, so the shader's product is the
    // quad's plain colour.
    const std::uint32_t white = 0xffffffffu;
    glBindTexture(GL_TEXTURE_2D, _white.Name());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void QuadPipeline::Draw(const std::vector<Quad>& quads, int width, int height, DrawCounts& counts) {
    // Also protects the front() call below, which needs at least one quad.
    if (quads.empty())
        return;
    glUseProgram(_program.Name());
    glUniform2f(_screenSize, float(width), float(height));
    glUniform1i(_texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Straight alpha colour, alpha accumulated so the framebuffer stays opaque where it was.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(_array.Name());
    // The array buffer binding is not part of the vertex array's state, and Flush uploads to
    // whatever is bound here.
    glBindBuffer(GL_ARRAY_BUFFER, _buffer.Name());

    GLuint current = quads.front().Texture;
    for (const Quad& q : quads) {
        // Skipped before the texture is compared, so an invisible quad doesn't split a batch.
        if (q.Colour.a <= 0)
            continue;
        // Only neighbours share a batch: visible quads with textures 5, 5, 7, 5 take three draw
        // calls, since merging the last with the first two would change the order.
        if (q.Texture != current) {
            Flush(current, counts);
            current = q.Texture;
        }
        const engine::Color c = q.Colour;
        const Vertex v[4] = {
            {q.Corners[0].x, q.Corners[0].y, q.UvMin.x, q.UvMin.y, c.r, c.g, c.b, c.a},
            {q.Corners[1].x, q.Corners[1].y, q.UvMax.x, q.UvMin.y, c.r, c.g, c.b, c.a},
            {q.Corners[2].x, q.Corners[2].y, q.UvMax.x, q.UvMax.y, c.r, c.g, c.b, c.a},
            {q.Corners[3].x, q.Corners[3].y, q.UvMin.x, q.UvMax.y, c.r, c.g, c.b, c.a},
        };
        for (int i : {0, 1, 2, 0, 2, 3})
            _vertices.push_back(v[i]);
    }
    // The loop flushes on a change of texture only, so the last batch is still waiting here.
    Flush(current, counts);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

// Expects the program, vertex array and buffer that Draw has bound. An empty list draws nothing,
// as when the leading quads were all skipped.
void QuadPipeline::Flush(GLuint texture, DrawCounts& counts) {
    if (_vertices.empty())
        return;
    glBindTexture(GL_TEXTURE_2D, texture != 0 ? texture : _white.Name());
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_vertices.size() * sizeof(Vertex)), _vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(_vertices.size()));
    counts.Add(static_cast<long long>(_vertices.size()));
    // Emptied so that the next batch doesn't draw these vertices again.
    _vertices.clear();
}

} // namespace app

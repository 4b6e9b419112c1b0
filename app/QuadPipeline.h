// Draws textured, tinted quads in screen pixels (origin bottom left) in the order given: the canvas's
// images and text runs, and world-space texts after projection.
#pragma once

#include "app/DrawCounts.h"
#include "app/GlObjects.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <array>
#include <vector>

namespace app {

struct Quad {
    std::array<engine::Vector2, 4> Corners; // bottom left, bottom right, top right, top left
    engine::Vector2 UvMin{0, 0}, UvMax{1, 1};
    engine::Color Colour = engine::Color::White();
    GLuint Texture = 0; // 0: solid colour
};

class QuadPipeline {
public:
    QuadPipeline();
    /// Draws the quads over what is there, blended, in a `width` x `height` pixel target.
    void Draw(const std::vector<Quad>& quads, int width, int height, DrawCounts& counts);

private:
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    void Flush(GLuint texture, DrawCounts& counts);

    GlProgram _program;
    GLint _screenSize = -1, _texture = -1;
    GlVertexArray _array;
    GlBuffer _buffer;
    GlTexture _white;
    std::vector<Vertex> _vertices;
};

} // namespace app

// What one frame gives the GL: draw calls and the vertices they submit (indices times instances for
// indexed meshes), counted by the pipelines as they draw.
#pragma once

namespace app {

struct DrawCounts {
    long long DrawCalls = 0;
    long long Vertices = 0;

    void Add(long long vertices) {
        ++DrawCalls;
        Vertices += vertices;
    }
};

} // namespace app

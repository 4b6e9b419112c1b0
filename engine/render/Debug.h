// Debug lines: drawn by the window over the scene for `duration` seconds of real time (0: this frame only).
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

struct DebugLine {
    Vector3 Start;
    Vector3 End;
    engine::Color Color;
    double Until = 0; // unscaled seconds since start; shown while the frame time is not past it
};

class Debug {
public:
    /// Adds a line to the running engine's render model; without an engine it does nothing.
    static void DrawLine(Vector3 start, Vector3 end, Color color = Color::White(), float duration = 0);
};

} // namespace engine

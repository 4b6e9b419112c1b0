// Circles, rectangles and polylines drawn as the engine's debug lines.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <span>

namespace Tessal {

/// Every line goes to engine::Debug::DrawLine with the call's colour and duration (seconds it stays).
class MDebug {
public:
    MDebug() = default;

    /// divisions + 1 chords of a circle parallel to the X-Y plane through `center`, starting at its top and
    /// running towards -X (the last chord lies over the first). Nothing is drawn for divisions of 0 or less.
    static void DebugDrawCircle(engine::Vector3 center, float radius, engine::Color color, float duration,
                                int divisions = 30);
    /// The four edges of the rectangle from minXY to maxXY in the plane z = 0 (the corners' z is not read).
    static void DebugDrawRectangle(engine::Vector3 minXY, engine::Vector3 maxXY, engine::Color color,
                                   float duration);
    /// An open polyline through position + point * size (component-wise) for each point in order.
    static void DebugDrawLines(engine::Vector3 position, engine::Color color, float size, float duration,
                               std::span<const engine::Vector3> points);
    /// The same through the points (x, y, 0) read as pairs; an odd number of values raises
    /// engine::ArgumentException and draws nothing.
    static void DebugDrawLines(engine::Vector3 position, engine::Color color, float size, float duration,
                               std::span<const float> points);
};

} // namespace Tessal

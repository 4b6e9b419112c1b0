/*
 * Breaks circles, rectangles and polylines into single debug lines that share one colour and
 * duration. Circles are built by rotating a vector that points up, and polylines by scaling and
 * offsetting their points. The float form of the polyline only builds vectors and hands them to
 * the vector form.
 */
#include "utility/MDebug.h"

#include "engine/core/Exceptions.h"
#include "engine/render/Debug.h"
#include "utility/MMathf.h"

#include <string>
#include <vector>

namespace Tessal {

using engine::Vector3;

void MDebug::DebugDrawCircle(Vector3 center, float radius, engine::Color color, float duration,
                             int divisions) {
    // Without this, 0 divisions would still enter the loop once and draw a chord with a NaN angle.
    if (divisions <= 0)
        return;
    // Degrees per chord: 4 divisions give 90, so the chords run 0 to 90, 90 to 180 and so on.
    const float step = 360.0f / static_cast<float>(divisions);
    const Vector3 top{0, radius, 0};
    for (int i = 0; i <= divisions; ++i) {
        const float a = step * static_cast<float>(i);
        const float b = step * static_cast<float>(i + 1);
        engine::Debug::DrawLine(center + MMathf::ApplyRotationToVector(top, a),
                                center + MMathf::ApplyRotationToVector(top, b), color, duration);
    }
}

void MDebug::DebugDrawRectangle(Vector3 minXY, Vector3 maxXY, engine::Color color, float duration) {
    const Vector3 lowerLeft{minXY.x, minXY.y, 0};
    const Vector3 lowerRight{maxXY.x, minXY.y, 0};
    const Vector3 upperLeft{minXY.x, maxXY.y, 0};
    const Vector3 upperRight{maxXY.x, maxXY.y, 0};
    engine::Debug::DrawLine(lowerLeft, lowerRight, color, duration);
    engine::Debug::DrawLine(lowerLeft, upperLeft, color, duration);
    engine::Debug::DrawLine(upperLeft, upperRight, color, duration);
    engine::Debug::DrawLine(lowerRight, upperRight, color, duration);
}

void MDebug::DebugDrawLines(Vector3 position, engine::Color color, float size, float duration,
                            std::span<const Vector3> points) {
    // Comparing i + 1 avoids subtracting from an unsigned size of 0; fewer than two points draw
    // nothing, and four points give three lines. With position (10, 0, 0) and size 0.5, the point
    // (1, 2, 0) lands at (10.5, 1, 0).
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        engine::Debug::DrawLine(position + points[i] * size, position + points[i + 1] * size, color,
                                duration);
}

void MDebug::DebugDrawLines(Vector3 position, engine::Color color, float size, float duration,
                            std::span<const float> points) {
    // Checked before anything is drawn; it also keeps points[i + 1] in range in the loop below.
    if (points.size() % 2 != 0)
        throw engine::ArgumentException("DebugDrawLines: points holds " + std::to_string(points.size()) +
                                        " values; x, y pairs need an even number");
    std::vector<Vector3> vectors;
    vectors.reserve(points.size() / 2);
    for (std::size_t i = 0; i < points.size(); i += 2)
        vectors.push_back({points[i], points[i + 1], 0});
    DebugDrawLines(position, color, size, duration, std::span<const Vector3>(vectors));
}

} // namespace Tessal

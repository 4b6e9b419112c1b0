// A ribbon left behind a moving object: the positions it passed in the last Lifetime seconds (scaled
// time), the newest at its current position. Switching the object off clears the trail.
#pragma once

#include "engine/math/Vector.h"
#include "engine/render/Renderer.h"
#include "engine/serialization/Reflection.h"

#include <vector>

namespace engine {

class TrailRenderer : public Renderer {
public:
    struct Point {
        Vector3 Position;
        double Time; // scaled seconds since start when the point was laid
    };

    /// Seconds a point stays (default 0.5).
    float Lifetime() const { return _lifetime; }
    void SetLifetime(float seconds) { _lifetime = seconds; }
    float StartWidth() const { return _startWidth; }
    void SetStartWidth(float width) { _startWidth = width; }
    float EndWidth() const { return _endWidth; }
    void SetEndWidth(float width) { _endWidth = width; }
    /// A new point is laid once the object has moved this far from the last one.
    float MinVertexDistance() const { return _minVertexDistance; }
    void SetMinVertexDistance(float distance) { _minVertexDistance = distance; }

    /// The points laid, oldest first.
    const std::vector<Point>& Points() const { return _points; }
    void Clear() { _points.clear(); }
    /// Drops points older than Lifetime and lays one at the current position if it moved far enough
    /// (the RenderSystem calls this once a frame).
    void Advance(double now);
    /// Width at a point of that age: StartWidth at the head, EndWidth at Lifetime.
    float WidthAt(float age) const;
    /// How much of the trail's colour shows at a point of that age: all of it at the head, fading out
    /// smoothly to nothing at Lifetime, so the trail reads as dust settling behind the object.
    float FadeAt(float age) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

public:
    void Reflect(FieldVisitor& v) {
        Renderer::Reflect(v);
        v("Lifetime", _lifetime);
        v("StartWidth", _startWidth);
        v("EndWidth", _endWidth);
        v("MinVertexDistance", _minVertexDistance);
    }

private:
    /// How far through its life a point of that age is, 0 to 1 (1 with no lifetime).
    float AgeFraction(float age) const;

    float _lifetime = 0.5f;
    float _startWidth = 0.5f;
    float _endWidth = 0.0f;
    float _minVertexDistance = 0.1f;
    std::vector<Point> _points;
};

} // namespace engine

/*
 * Keeps a trail's points in the order they were laid: Advance trims expired ones from the front
 * and appends at the back, while WidthAt and FadeAt turn a point's age into drawing values through
 * AgeFraction.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

void TrailRenderer::Advance(double now) {
    // Times only grow towards the back, so the first live point ends the expired run.
    const auto expired = std::find_if(_points.begin(), _points.end(),
                                      [&](const Point& p) { return now - p.Time <= _lifetime; });
    _points.erase(_points.begin(), expired);
    const Vector3 position = GetTransform().Position();
    if (_points.empty() || Vector3::Distance(_points.back().Position, position) >= _minVertexDistance)
        _points.push_back({position, now});
}

float TrailRenderer::AgeFraction(float age) const {
    return _lifetime > 0 ? std::clamp(age / _lifetime, 0.0f, 1.0f) : 1.0f;
}

float TrailRenderer::WidthAt(float age) const {
    return _startWidth + (_endWidth - _startWidth) * AgeFraction(age);
}

float TrailRenderer::FadeAt(float age) const {
    const float t = AgeFraction(age);
    // Squared, so the fade is quickest at first: halfway through the lifetime t is 0.5 and 0.25
    // remains.
    return (1 - t) * (1 - t);
}

void TrailRenderer::OnEnable() {
    _points.clear();
    Renderer::OnEnable();
}

void TrailRenderer::OnDisable() {
    _points.clear();
    Renderer::OnDisable();
}

} // namespace engine

// Base of what a canvas draws (images, texts): a colour and whether the pointer can hit it.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/serialization/Reflection.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
public:
    engine::Color GetColor() const { return _color; }
    void SetColor(engine::Color color) { _color = color; }
    /// Whether a pointer over it hits it (and so the button it belongs to).
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    /// The RectTransform on the same object, or nullptr.
    RectTransform* GetRectTransform() const;
    /// The product of the alphas of the enabled canvas groups on this object and its ancestors.
    float GroupAlpha() const;

protected:
    explicit Graphic(bool raycastTarget) : _raycastTarget(raycastTarget) {}

public:
    void Reflect(FieldVisitor& v) {
        v("Color", _color);
        v("RaycastTarget", _raycastTarget);
    }

private:
    engine::Color _color = engine::Color::White();
    bool _raycastTarget;
};

} // namespace engine

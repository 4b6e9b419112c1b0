/*
 * Sizes and places a canvas from the engine's current screen size, read afresh on each call.
 * Enabling a canvas registers it with UiSystem, whose layout pass lays out the root ones, and lays
 * it out at once; disabling it only unregisters it.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Canvas::ScaleFactor() const {
    const Engine& engine = Engine::Current();
    const float width = static_cast<float>(engine.ScreenWidth());
    const float height = static_cast<float>(engine.ScreenHeight());
    if (width <= 0 || height <= 0 || _referenceResolution.x <= 0 || _referenceResolution.y <= 0)
        return 1;
    // Blending logarithms makes opposite ratios cancel: a screen twice the reference width and
    // half its height gives 1 and -1, so a match of 0.5 yields 2^0 = 1, where a plain average
    // would give 1.25.
    const float match = std::clamp(_match, 0.0f, 1.0f);
    const float logWidth = std::log2(width / _referenceResolution.x);
    const float logHeight = std::log2(height / _referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vector2 Canvas::Size() const {
    const Engine& engine = Engine::Current();
    const float scale = ScaleFactor();
    return {static_cast<float>(std::max(engine.ScreenWidth(), 0)) / scale,
            static_cast<float>(std::max(engine.ScreenHeight(), 0)) / scale};
}

bool Canvas::IsRootCanvas() const {
    const GameObject* parent = GetGameObject().ParentObject();
    return parent == nullptr || parent->GetComponentInParent<Canvas>(true) == nullptr;
}

void Canvas::ApplyLayout() {
    if (IsRootCanvas()) {
        const Engine& engine = Engine::Current();
        const float scale = ScaleFactor();
        Transform& transform = GetTransform();
        transform.SetPosition(
            {static_cast<float>(engine.ScreenWidth()) / 2, static_cast<float>(engine.ScreenHeight()) / 2, 0});
        transform.SetRotation(Quaternion::Identity());
        transform.SetLocalScale({scale, scale, 1});
    }
    // Runs for a nested canvas too, which keeps the Transform its own RectTransform gives it, if
    // it has one.
    ApplyLayoutInHierarchy(GetGameObject());
}

void Canvas::OnEnable() {
    Engine::Current().GetSystem<UiSystem>().Register(*this);
    ApplyLayout();
}

void Canvas::OnDisable() {
    Engine::Current().GetSystem<UiSystem>().Unregister(*this);
}

} // namespace engine

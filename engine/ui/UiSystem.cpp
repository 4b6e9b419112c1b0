/*
 * Walks the registered root canvases to gather what they draw, to find what lies under the pointer
 * and to raise button clicks. Drawing and hit testing both lay out first and then share
 * VisitGraphics, so the graphic drawn last is also the one hit. A press remembers its button in
 * _pressed and claims the pointer; the release clears it and clicks if the same button is under
 * the pointer then. World texts are kept in their own list and collected without any canvas.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"

#include <cmath>

namespace engine {
namespace {

// Visits depth first, an object's own graphics before its children, so children draw over parents
// and later siblings over earlier ones. `alpha` is passed by value, which confines a group's fade
// to its own subtree. An inactive object cuts off everything below it.
template <class F>
void VisitTree(const GameObject& object, float alpha, F& visit) {
    if (!object.ActiveInHierarchy())
        return;
    // Groups are gathered in a pass of their own, so a group also fades a graphic that comes
    // before it in the component list.
    for (std::size_t i = 0; i < object.Components().size(); ++i)
        if (const auto* group = ComponentCast<const CanvasGroup>(object.Components()[i].get());
            group != nullptr && group->Enabled() && !group->IsDestroyed())
            alpha *= group->Alpha();
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
        Component* component = object.Components()[i].get();
        if (auto* graphic = ComponentCast<Graphic>(component);
            graphic != nullptr && graphic->IsActiveAndEnabled())
            visit(*graphic, alpha);
    }
    for (std::size_t i = 0; i < object.Children().size(); ++i)
        VisitTree(*object.Children()[i], alpha, visit);
}

Rect ScreenRectOf(const Graphic& graphic) {
    if (const RectTransform* rt = graphic.GetRectTransform())
        return rt->WorldRect();
    const Vector3 p = graphic.GetTransform().Position();
    return Rect(p.x, p.y, 0, 0);
}

Color WithAlpha(Color c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}

} // namespace

void UiSystem::Register(Canvas& canvas) {
    _canvases.Add(canvas);
}
void UiSystem::Unregister(Canvas& canvas) {
    _canvases.Remove(canvas);
}
void UiSystem::Register(WorldText& text) {
    _worldTexts.Add(text);
}
void UiSystem::Unregister(WorldText& text) {
    _worldTexts.Remove(text);
}

void UiSystem::ApplyLayout() {
    _canvases.ForEach([](Canvas& canvas) {
        if (canvas.IsRootCanvas())
            canvas.ApplyLayout();
    });
}

template <class F>
void UiSystem::VisitGraphics(F&& visit) {
    _canvases.ForEach([&](Canvas& canvas) {
        // Nested canvases are registered as well, but the walk from their root already reaches
        // them; visiting them here would draw their graphics twice.
        if (canvas.IsRootCanvas())
            VisitTree(canvas.GetGameObject(), 1.0f, visit);
    });
}

void UiSystem::CollectDraws(std::vector<UiDraw>& out) {
    // The draws of the last frame are filled again in place, so their run lists keep their storage.
    std::size_t count = 0;
    ApplyLayout();
    VisitGraphics([&](Graphic& graphic, float alpha) {
        const auto* image = dynamic_cast<const Image*>(&graphic);
        const auto* text = image == nullptr ? dynamic_cast<const Text*>(&graphic) : nullptr;
        if (image == nullptr && text == nullptr)
            return;
        // The reference is good for this visit alone, as a later emplace_back may move the
        // elements.
        UiDraw& draw = count < out.size() ? out[count] : out.emplace_back();
        ++count;
        draw.Source = &graphic;
        draw.ScreenRect = ScreenRectOf(graphic);
        draw.Color = WithAlpha(graphic.GetColor(), alpha);
        if (image != nullptr) {
            draw.Kind = UiDraw::DrawKind::Image;
            draw.Sprite = image->GetSprite();
            // A reused entry may have been a text last frame, so the fields an image has no use
            // for are reset too.
            draw.Runs.clear();
            draw.Font = nullptr;
            draw.Alignment = TextAnchor::MiddleCenter;
            return;
        }
        draw.Kind = UiDraw::DrawKind::Text;
        draw.Sprite = nullptr;
        draw.Font = text->GetFont();
        draw.Alignment = text->Alignment();
        // Turns canvas units into pixels: font size 36 at a world scale of 0.5 is drawn at 18. The
        // absolute value keeps sizes positive when the element is mirrored.
        const float scale = std::abs(text->GetTransform().LossyScale().y);
        draw.Runs = text->Runs();
        for (TextRun& run : draw.Runs) {
            run.Size *= scale;
            // The runs already carry the text's own alpha, so just the group's is added: 0.8 under
            // a group of 0.5 becomes 0.4.
            run.Color = WithAlpha(run.Color, alpha);
        }
    });
    // Drops entries left from a frame that drew more.
    out.resize(count);
}

void UiSystem::CollectWorldTexts(std::vector<WorldTextDraw>& out) const {
    std::size_t count = 0;
    _worldTexts.ForEach([&](WorldText& text) {
        WorldTextDraw& draw = count < out.size() ? out[count] : out.emplace_back();
        ++count;
        draw.Source = &text;
        draw.Position = text.GetTransform().Position();
        draw.Font = text.GetFont();
        draw.Alignment = text.Alignment();
        const float scale = std::abs(text.GetTransform().LossyScale().y) * WorldText::UnitsPerFontSize;
        // Works on a copy, so scaling leaves the runs cached in the text as they were.
        draw.Runs = text.Runs();
        for (TextRun& run : draw.Runs)
            run.Size *= scale;
    });
    out.resize(count);
}

GameObject* UiSystem::Raycast(Vector2 screenPoint) {
    ApplyLayout();
    GameObject* top = nullptr;
    // Alpha plays no part in the test, so a graphic faded to 0 still takes the hit.
    VisitGraphics([&](Graphic& graphic, float /*alpha*/) {
        if (graphic.RaycastTarget() && ScreenRectOf(graphic).Contains(screenPoint))
            top = &graphic.GetGameObject(); // later in draw order is on top
    });
    return top;
}

// Climbs from the topmost hit, so an image inside a button presses that button, while a raycast
// target lying over it from another branch blocks it. Disabled buttons are passed over and the
// climb goes on.
Button* UiSystem::ButtonAt(Vector2 screenPoint) {
    for (GameObject* o = Raycast(screenPoint); o != nullptr; o = o->ParentObject())
        for (Button* button : o->GetComponents<Button>())
            if (button->IsActiveAndEnabled())
                return button;
    return nullptr;
}

Button* UiSystem::PressedButton() const {
    return _pressed.Get();
}

void UiSystem::OnPhysics(float /*deltaTime*/) {
    ApplyLayout();
    InputState& input = _engine.GetInput();
    // The press is handled before the release, so both arriving in one step still make a click.
    if (input.AnyPointerDown()) {
        Button* button = ButtonAt(input.PointerPosition());
        // Also stores null, so a press beside every button forgets an earlier one.
        _pressed = button;
        if (button != nullptr)
            input.ClaimPointer();
    }
    if (input.AnyPointerUp()) {
        Button* pressed = _pressed.Get();
        // Cleared before the listeners run, so they already see no pressed button.
        _pressed = nullptr;
        if (pressed != nullptr && pressed->IsActiveAndEnabled() &&
            ButtonAt(input.PointerPosition()) == pressed) {
            // Holds the button until the call is over, as a listener may destroy it.
            const std::shared_ptr<Button> keep = pressed->KeepAlive(pressed);
            CallbackScope scope(pressed);
            try {
                pressed->_onClick.Raise();
            } catch (const std::exception& error) {
                World::ReportException(pressed, error);
            }
        }
    }
}

void UiSystem::OnEndOfFrame() {
    // Compacts both lists once in 60 frames instead of on each one.
    if (++_framesSinceCompact >= 60) {
        _framesSinceCompact = 0;
        _canvases.Compact();
        _worldTexts.Compact();
    }
}

} // namespace engine

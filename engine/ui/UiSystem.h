// The UI's bookkeeping: the canvases and world texts, the layout pass, the canvas draw list and the pointer.
//
// Each frame, before any Update: the canvases are laid out for the screen, then a press that starts over
// a button is given to the UI (InputState::ClaimPointer) and a release over the same button clicks it.
#pragma once

#include "engine/core/Engine.h"
#include "engine/math/Rect.h"
#include "engine/render/ComponentRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"

#include <memory>
#include <vector>

namespace engine {

class Button;
class Canvas;
class GameObject;
class Graphic;
class WorldText;

/// One canvas item, in screen pixels from the bottom-left corner.
struct UiDraw {
    enum class DrawKind { Image, Text };
    DrawKind Kind = DrawKind::Image;
    /// The bounds of the element's rectangle on the screen.
    Rect ScreenRect;
    /// The graphic's colour, its alpha times the canvas groups' (texts: the colour of untagged runs).
    engine::Color Color;
    /// Images: the sprite, or null for a plain colour.
    std::shared_ptr<const engine::Sprite> Sprite;
    /// Texts: the runs, sizes in pixels, colours with the groups' alpha.
    std::vector<TextRun> Runs;
    std::shared_ptr<const engine::Font> Font;
    TextAnchor Alignment = TextAnchor::MiddleCenter;
    const Graphic* Source = nullptr;
};

/// A text in the world, to be drawn facing the camera; run sizes are line heights in world units.
struct WorldTextDraw {
    Vector3 Position;
    std::vector<TextRun> Runs;
    std::shared_ptr<const engine::Font> Font;
    TextAnchor Alignment = TextAnchor::MiddleCenter;
    const WorldText* Source = nullptr;
};

class UiSystem : public EngineSystem {
public:
    explicit UiSystem(Engine& engine) : _engine(engine) {}

    /// First: the pointer is claimed before the physics step and the updates read it.
    int Order() const override { return -200; }
    void OnPhysics(float deltaTime) override;
    void OnEndOfFrame() override;

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    void Register(WorldText& text);
    void Unregister(WorldText& text);

    /// Lays out every root canvas for the current screen.
    void ApplyLayout();
    /// Canvas items in draw order: root canvases in the order they were enabled, each tree depth-first in
    /// sibling order, components in their order on the object. Lays out first.
    void CollectDraws(std::vector<UiDraw>& out);
    void CollectWorldTexts(std::vector<WorldTextDraw>& out) const;
    /// The object of the topmost raycast-target graphic under a screen point, or nullptr.
    GameObject* Raycast(Vector2 screenPoint);
    /// The enabled button a press at this point goes to: the nearest one at or above the topmost hit.
    Button* ButtonAt(Vector2 screenPoint);
    /// The button the current press started on, or nullptr.
    Button* PressedButton() const;

private:
    template <class F>
    void VisitGraphics(F&& visit);

    Engine& _engine;
    ComponentRegistry<Canvas> _canvases;
    ComponentRegistry<WorldText> _worldTexts;
    Ref<Button> _pressed;
    int _framesSinceCompact = 0;
};

} // namespace engine

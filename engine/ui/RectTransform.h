// The rectangle of a UI element, placed against its parent's rectangle by anchors, pivot, anchored position
// and size delta (the usual UI layout model).
//
// The element's Transform stays the source of its placement in the world: its local x and y are written
// from the anchored position (anchor reference point + anchored position), and moving the Transform
// (a tween, SetPosition) moves the anchored position with it. When the parent's rectangle changes (the
// screen is resized), the element keeps its anchored position, so it stays at its anchors.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/serialization/Reflection.h"

#include <cstdint>

namespace engine {

class GameObject;

enum class RectEdge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

class RectTransform : public Component {
public:
    /// Anchors: fractions of the parent's rectangle (default: both at its centre).
    Vector2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 anchor);
    Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 anchor);
    /// The point of the rectangle that sits at the local position: fractions of its size.
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 pivot);
    /// The pivot's offset from the anchors' reference point.
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    /// The size beyond the distance between the anchors (the plain size when the anchors meet).
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 size);
    /// The lower-left corner relative to the lower-left anchor, the upper-right to the upper-right anchor.
    Vector2 OffsetMin() const;
    void SetOffsetMin(Vector2 offset);
    Vector2 OffsetMax() const;
    void SetOffsetMax(Vector2 offset);

    /// The rectangle in local space, relative to the pivot.
    Rect GetRect() const;
    /// The bounds of the four world corners in x and y (screen pixels on a screen canvas).
    Rect WorldRect() const;

    /// Writes the Transform's local x and y from the layout, first taking in a move of the Transform.
    void ApplyLayout() const;
    /// ApplyLayout on this element and every rectangle below it (ApplyLayoutInHierarchy of its object).
    void ApplyLayoutInChildren() const;

protected:
    void Awake() override;

public:
    void Reflect(FieldVisitor& v) {
        v("AnchorMin", _anchorMin);
        v("AnchorMax", _anchorMax);
        v("Pivot", _pivot);
        v("SizeDelta", _sizeDelta);
        v("AnchoredPosition", _anchoredPosition);
    }

private:
    friend void ApplyLayoutInHierarchy(const GameObject& root);
    /// The layout walk: `parentRect` is the rectangle of the object's parent, `underCanvas` whether a
    /// canvas sits above the object.
    static void LayoutTree(const GameObject& object, const Rect& parentRect, bool underCanvas);
    /// The parent's rectangle in the parent's local space (zero when it has none).
    Rect ParentRect() const;
    /// GetRect and ApplyLayout of an element that is not a root canvas, given its parent's rectangle.
    Rect RectIn(const Rect& parentRect) const;
    void ApplyLayoutIn(const Rect& parentRect) const;
    Vector2 AnchorReference(const Rect& parent) const;
    void Changed();

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100, 100};
    mutable Vector2 _anchoredPosition{};
    // What the last layout wrote, to tell a move of the Transform from a change of the parent.
    mutable bool _laidOut = false;
    mutable Vector2 _writtenLocal{};
    mutable Vector2 _referenceUsed{};
    mutable std::uint64_t _parentUsed = 0;
};

/// The local rectangle of an object: its screen canvas's, else its RectTransform's; false when it has
/// neither.
bool TryGetObjectRect(const GameObject& object, Rect& rect);

/// ApplyLayout on every rectangle of `root` and its descendants, inactive ones included, parents first.
/// Walks the hierarchy as it stands, so it allocates nothing and sees every element added or destroyed;
/// each object's rectangle is worked out once and handed down to its children.
void ApplyLayoutInHierarchy(const GameObject& root);

} // namespace engine

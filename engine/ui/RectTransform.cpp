/*
 * Turns anchors, pivot, size delta and anchored position into rectangles and local positions. A
 * tree layout goes down through LayoutTree, which hands each object's rectangle to its children; a
 * call on a single element instead finds its parent's rectangle by climbing through
 * TryGetObjectRect. Both ways end in ApplyLayoutIn, which takes in an outside move of the
 * Transform before it writes the position. Setters therefore bring the layout up to date before
 * they change a field, and lay out again afterwards.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace engine {
namespace {

constexpr Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

} // namespace

// Climbs by recursion through GetRect and ParentRect until it meets a root canvas or an object
// with no rectangle. On false `rect` is left untouched, so the callers here keep their default
// one.
bool TryGetObjectRect(const GameObject& object, Rect& rect) {
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas != nullptr && canvas->IsRootCanvas()) {
        const Vector2 size = canvas->Size();
        rect = Rect(-size.x / 2, -size.y / 2, size.x, size.y);
        return true;
    }
    if (const RectTransform* rt = object.GetComponent<RectTransform>()) {
        rect = rt->GetRect();
        return true;
    }
    return false;
}

void ApplyLayoutInHierarchy(const GameObject& root) {
    Rect parentRect;
    const GameObject* parent = root.ParentObject();
    if (parent != nullptr)
        TryGetObjectRect(*parent, parentRect);
    RectTransform::LayoutTree(root, parentRect,
                              parent != nullptr && parent->GetComponentInParent<Canvas>(true));
}

void RectTransform::LayoutTree(const GameObject& object, const Rect& parentRect, bool underCanvas) {
    // By index: the lists are read afresh at each step.
    const auto& components = object.Components();
    const Canvas* canvas = nullptr;
    const RectTransform* first = nullptr;
    int rects = 0;
    for (std::size_t i = 0; i < components.size(); ++i) {
        const Component* c = components[i].get();
        // Destroyed components can still be in the list and must not supply the rectangle.
        if (c->IsDestroyed())
            continue;
        if (const auto* rt = ComponentCast<const RectTransform>(c)) {
            first = first != nullptr ? first : rt;
            ++rects;
        } else if (canvas == nullptr) {
            canvas = ComponentCast<const Canvas>(c);
        }
    }
    Rect own;
    // `underCanvas` came down with the walk, so no climb through IsRootCanvas is needed for each
    // object.
    if (canvas != nullptr && !underCanvas) {
        // A root canvas places itself; its rectangle is the screen's.
        const Vector2 size = canvas->Size();
        own = Rect(-size.x / 2, -size.y / 2, size.x, size.y);
    } else if (first != nullptr) {
        if (rects == 1) {
            first->ApplyLayoutIn(parentRect);
        } else {
            for (std::size_t i = 0; i < components.size(); ++i)
                if (const auto* rt = ComponentCast<const RectTransform>(components[i].get());
                    rt != nullptr && !rt->IsDestroyed())
                    rt->ApplyLayoutIn(parentRect);
        }
        // With several RectTransforms the first one defines the rectangle for the children. An
        // object with neither component hands down the default rectangle.
        own = first->RectIn(parentRect);
    }
    const bool childrenUnderCanvas = underCanvas || canvas != nullptr;
    const auto& children = object.Children();
    for (std::size_t i = 0; i < children.size(); ++i)
        LayoutTree(*children[i], own, childrenUnderCanvas);
}

Rect RectTransform::ParentRect() const {
    Rect rect;
    if (const GameObject* parent = GetGameObject().ParentObject())
        TryGetObjectRect(*parent, rect);
    return rect;
}

Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    const Vector2 min = parent.Min() + Mul(_anchorMin, parent.Size());
    const Vector2 max = parent.Min() + Mul(_anchorMax, parent.Size());
    return min + Mul(max - min, _pivot);
}

Rect RectTransform::GetRect() const {
    if (const Canvas* canvas = GetGameObject().GetComponent<Canvas>();
        canvas != nullptr && canvas->IsRootCanvas()) {
        const Vector2 size = canvas->Size();
        return Rect(-size.x / 2, -size.y / 2, size.x, size.y);
    }
    return RectIn(ParentRect());
}

Rect RectTransform::RectIn(const Rect& parentRect) const {
    // A size delta can be negative to leave margins: anchors 0 and 1 across a parent 1080 wide
    // with a delta of -40 give a width of 1040.
    const Vector2 size = Mul(_anchorMax - _anchorMin, parentRect.Size()) + _sizeDelta;
    return Rect(-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y);
}

void RectTransform::ApplyLayout() const {
    if (const Canvas* canvas = GetGameObject().GetComponent<Canvas>();
        canvas != nullptr && canvas->IsRootCanvas())
        return; // the canvas places itself
    ApplyLayoutIn(ParentRect());
}

void RectTransform::ApplyLayoutIn(const Rect& parentRect) const {
    Transform& transform = GetTransform();
    const Transform* parentTransform = transform.Parent();
    const std::uint64_t parentId =
        parentTransform != nullptr ? parentTransform->GetGameObject().InstanceId() : 0;
    const Vector2 reference = AnchorReference(parentRect);
    const Vector3 local = transform.LocalPosition();
    const Vector2 local2{local.x, local.y};
    // Any difference from the last written position counts as an outside move. Before the first
    // layout there is nothing to compare with, so the stored anchored position wins over the
    // Transform's x and y.
    if (_laidOut && local2 != _writtenLocal) {
        // The Transform was moved since the last layout: the anchored position follows it.
        const Vector2 base = parentId == _parentUsed ? _referenceUsed : reference;
        _anchoredPosition = local2 - base;
    }
    const Vector2 target = reference + _anchoredPosition;
    if (target != local2)
        transform.SetLocalPosition({target.x, target.y, local.z});
    _writtenLocal = target;
    _referenceUsed = reference;
    _parentUsed = parentId;
    _laidOut = true;
}

void RectTransform::ApplyLayoutInChildren() const {
    ApplyLayoutInHierarchy(GetGameObject());
}

void RectTransform::Awake() {
    ApplyLayout();
}

void RectTransform::Changed() {
    ApplyLayoutInChildren();
}

Vector2 RectTransform::AnchoredPosition() const {
    ApplyLayout();
    return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    // Without this first pass, a pending move of the Transform would be taken in by the second one
    // and overwrite the new position. The children need no layout, as this element's own rectangle
    // does not depend on its anchored position.
    ApplyLayout();
    _anchoredPosition = position;
    ApplyLayout();
}

void RectTransform::SetAnchorMin(Vector2 anchor) {
    // A pending move has to be measured against the old anchors, before the reference point
    // shifts. The other setters that end in Changed keep the same order.
    ApplyLayout();
    _anchorMin = anchor;
    Changed();
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
    ApplyLayout();
    _anchorMax = anchor;
    Changed();
}

void RectTransform::SetPivot(Vector2 pivot) {
    ApplyLayout();
    _pivot = pivot;
    Changed();
}

void RectTransform::SetSizeDelta(Vector2 size) {
    ApplyLayout();
    _sizeDelta = size;
    Changed();
}

Vector2 RectTransform::OffsetMin() const {
    return AnchoredPosition() - Mul(_sizeDelta, _pivot);
}

Vector2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + Mul(_sizeDelta, Vector2::One() - _pivot);
}

void RectTransform::SetOffsetMin(Vector2 offset) {
    // OffsetMin goes through AnchoredPosition, which applies the layout, so a pending move is
    // already taken in before the fields change.
    const Vector2 change = offset - OffsetMin();
    _sizeDelta -= change;
    // Shifts the pivot so that the upper-right corner stays put. With size 100, pivot 0.5 and
    // position 0, moving the minimum from -50 to -30 gives size 80 and position 10, and the
    // maximum is still 10 + 40 = 50.
    _anchoredPosition += Mul(change, Vector2::One() - _pivot);
    Changed();
}

void RectTransform::SetOffsetMax(Vector2 offset) {
    const Vector2 change = offset - OffsetMax();
    _sizeDelta += change;
    // The mirror case: the pivot moves by its own fraction of the change, which holds the
    // lower-left corner still.
    _anchoredPosition += Mul(change, _pivot);
    Changed();
}

Rect RectTransform::WorldRect() const {
    ApplyLayout();
    const Rect local = GetRect();
    const Transform& transform = GetTransform();
    const Vector3 corners[] = {transform.TransformPoint({local.XMin(), local.YMin(), 0}),
                               transform.TransformPoint({local.XMin(), local.YMax(), 0}),
                               transform.TransformPoint({local.XMax(), local.YMin(), 0}),
                               transform.TransformPoint({local.XMax(), local.YMax(), 0})};
    // All four corners are needed because a rotation can make any of them the extreme one: a 100
    // by 100 square turned by 45 degrees has bounds about 141 wide.
    Vector2 min{corners[0].x, corners[0].y}, max = min;
    for (const Vector3& c : corners) {
        min = {std::min(min.x, c.x), std::min(min.y, c.y)};
        max = {std::max(max.x, c.x), std::max(max.y, c.y)};
    }
    return Rect::MinMax(min, max);
}

} // namespace engine

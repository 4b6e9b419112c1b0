/*
 * Measures how far a child rectangle lies inside each edge of its parent, and moves or resizes it
 * against one edge. Every operation starts from a snapshot taken after the child's layout is
 * applied, and four formulas turn that snapshot into insets. The setter compares the wanted inset
 * with the measured one and shifts the child's offsets by the difference, leaving the anchors
 * alone.
 */
#include "utility/MUIRectExtensions.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Tessal {

namespace {

using engine::RectEdge;
using engine::RectTransform;
using engine::Vector2;

struct Layout {
    Vector2 ParentPivot;
    float ParentWidth, ParentHeight;
    Vector2 Local;
    engine::Rect Child;
};

// Both rectangles are checked before the layout is applied, so an absent one raises with nothing
// changed.
Layout Read(RectTransform* child, RectTransform* parent) {
    RectTransform& c = engine::Deref(child);
    RectTransform& p = engine::Deref(parent);
    c.ApplyLayout(); // bring the local position up to date with the layout
    const engine::Rect parentRect = p.GetRect();
    const engine::Vector3 local = c.GetTransform().LocalPosition();
    return {p.Pivot(), parentRect.width, parentRect.height, {local.x, local.y}, c.GetRect()};
}

// The parent's left edge lies pivot * width left of its origin. With parent width 200, pivot 0.5,
// local x -40 and child XMin -30, the inset is -40 + 100 - 30 = 30.
float Left(const Layout& l) {
    return l.Local.x + (l.ParentPivot.x * l.ParentWidth + l.Child.XMin());
}
// Measured from the opposite side, so the signs flip: the same child with XMax 30 gives 100 - 30 +
// 40 = 110, and 30 + 60 + 110 fills the 200.
float Right(const Layout& l) {
    return (1 - l.ParentPivot.x) * l.ParentWidth - l.Child.XMax() - l.Local.x;
}
float Top(const Layout& l) {
    return (1 - l.ParentPivot.y) * l.ParentHeight - l.Child.YMax() - l.Local.y;
}
float Bottom(const Layout& l) {
    return l.Local.y + (l.ParentPivot.y * l.ParentHeight + l.Child.YMin());
}

} // namespace

float MUIRectExtensions::GetInsetFromParentLeftEdge(RectTransform* child, RectTransform* parent) {
    return Left(Read(child, parent));
}

float MUIRectExtensions::GetInsetFromParentRightEdge(RectTransform* child, RectTransform* parent) {
    return Right(Read(child, parent));
}

float MUIRectExtensions::GetInsetFromParentTopEdge(RectTransform* child, RectTransform* parent) {
    return Top(Read(child, parent));
}

float MUIRectExtensions::GetInsetFromParentBottomEdge(RectTransform* child, RectTransform* parent) {
    return Bottom(Read(child, parent));
}

float MUIRectExtensions::GetInsetFromParentEdge(RectTransform* child, RectTransform* parent,
                                                RectEdge parentEdge) {
    switch (parentEdge) {
    case RectEdge::Left:
        return GetInsetFromParentLeftEdge(child, parent);
    case RectEdge::Right:
        return GetInsetFromParentRightEdge(child, parent);
    case RectEdge::Top:
        return GetInsetFromParentTopEdge(child, parent);
    case RectEdge::Bottom:
        return GetInsetFromParentBottomEdge(child, parent);
    }
    throw engine::InvalidEnumArgumentException();
}

void MUIRectExtensions::SetInsetAndSizeFromParentEdgeWithCurrentAnchors(RectTransform* child,
                                                                        RectTransform* parent,
                                                                        RectEdge fixedEdge, float newInset,
                                                                        float newSize) {
    const Layout layout = Read(child, parent);
    // `child` can be used directly from here on, because Read has already raised for an absent
    // one.
    Vector2 min = child->OffsetMin();
    Vector2 max = child->OffsetMax();
    const float w = layout.Child.width;
    const float h = layout.Child.height;
    switch (fixedEdge) {
    case RectEdge::Left: {
        // With inset 30 and width 60, asking for inset 10 and size 80 gives d = -20: min.x drops
        // by 20 and max.x changes by -20 + 20 = 0.
        const float d = newInset - Left(layout);
        min.x += d;
        max.x += d + (newSize - w);
        break;
    }
    case RectEdge::Right: {
        // A larger inset here means a smaller x, so d is subtracted; the size change goes to
        // min.x, which keeps the right edge at the new inset.
        const float d = newInset - Right(layout);
        max.x -= d;
        min.x -= d + (newSize - w);
        break;
    }
    case RectEdge::Top: {
        const float d = newInset - Top(layout);
        max.y -= d;
        min.y -= d + (newSize - h);
        break;
    }
    case RectEdge::Bottom: {
        const float d = newInset - Bottom(layout);
        min.y += d;
        max.y += d + (newSize - h);
        break;
    }
    default:
        throw engine::ArgumentOutOfRangeException(
            "Specified argument was out of the range of valid values. (Parameter 'fixedEdge')");
    }
    // Both values come from offsets read before either write, so the first setter cannot disturb
    // the second.
    child->SetOffsetMin(min);
    child->SetOffsetMax(max);
}

} // namespace Tessal

// Insets of a UI rectangle from its parent's edges, and placing it at an inset and size from one edge.
#pragma once

#include "engine/ui/RectTransform.h"

namespace Tessal {

/// `parent` is the child's parent rectangle: the child's local position is read in its space. Insets are
/// positive inside the parent and negative past its edge. An absent (null or destroyed) rectangle raises
/// engine::NullReferenceException.
struct MUIRectExtensions {
    MUIRectExtensions() = delete;

    static float GetInsetFromParentLeftEdge(engine::RectTransform* child, engine::RectTransform* parent);
    static float GetInsetFromParentRightEdge(engine::RectTransform* child, engine::RectTransform* parent);
    static float GetInsetFromParentTopEdge(engine::RectTransform* child, engine::RectTransform* parent);
    static float GetInsetFromParentBottomEdge(engine::RectTransform* child, engine::RectTransform* parent);
    /// The inset from the edge `parentEdge` names; another value raises engine::InvalidEnumArgumentException.
    static float GetInsetFromParentEdge(engine::RectTransform* child, engine::RectTransform* parent,
                                        engine::RectEdge parentEdge);
    /// Moves the child's offsets so that its `fixedEdge` lies `newInset` inside the parent's and its size
    /// across that edge becomes `newSize`, growing away from the edge; anchors and the other axis stay.
    /// Another edge value raises engine::ArgumentOutOfRangeException naming "fixedEdge", before anything is
    /// written.
    static void SetInsetAndSizeFromParentEdgeWithCurrentAnchors(engine::RectTransform* child,
                                                                engine::RectTransform* parent,
                                                                engine::RectEdge fixedEdge, float newInset,
                                                                float newSize);
};

} // namespace Tessal

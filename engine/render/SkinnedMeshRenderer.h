// A body part of an animated character: a built-in mesh (a capsule unless set) that follows its bone (its own
// transform). Not a MeshRenderer, so looking up mesh renderers does not find it.
#pragma once

#include "engine/render/PrimitiveMeshRenderer.h"

namespace engine {

class SkinnedMeshRenderer : public PrimitiveMeshRenderer {
public:
    explicit SkinnedMeshRenderer(PrimitiveMesh mesh = PrimitiveMesh::Capsule) : PrimitiveMeshRenderer(mesh) {}
    bool IsSkinned() const override { return true; }
};

} // namespace engine

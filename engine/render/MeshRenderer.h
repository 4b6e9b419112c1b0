// Draws one of the built-in meshes (a box unless set) with the object's world transform and its material's
// colour.
#pragma once

#include "engine/render/PrimitiveMeshRenderer.h"

namespace engine {

class MeshRenderer : public PrimitiveMeshRenderer {
public:
    explicit MeshRenderer(PrimitiveMesh mesh = PrimitiveMesh::Box) : PrimitiveMeshRenderer(mesh) {}
    bool IsSkinned() const override { return false; }
};

} // namespace engine

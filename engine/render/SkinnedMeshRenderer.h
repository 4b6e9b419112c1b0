// A body part of an animated character: a built-in mesh that follows its bone (its own transform). Not a
// MeshRenderer, so looking up mesh renderers does not find it.
#pragma once

#include "engine/render/PrimitiveMesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
public:
    SkinnedMeshRenderer() = default;
    explicit SkinnedMeshRenderer(PrimitiveMesh mesh) : _mesh(mesh) {}

    PrimitiveMesh Mesh() const { return _mesh; }
    void SetMesh(PrimitiveMesh mesh) { _mesh = mesh; }

    void Reflect(FieldVisitor& v) {
        Renderer::Reflect(v);
        v("Mesh", _mesh);
    }

private:
    PrimitiveMesh _mesh = PrimitiveMesh::Capsule;
};

} // namespace engine

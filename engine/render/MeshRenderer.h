// Draws one of the built-in meshes with the object's world transform and its material's colour.
#pragma once

#include "engine/render/PrimitiveMesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(PrimitiveMesh mesh) : _mesh(mesh) {}

    PrimitiveMesh Mesh() const { return _mesh; }
    void SetMesh(PrimitiveMesh mesh) { _mesh = mesh; }

    void Reflect(FieldVisitor& v) {
        Renderer::Reflect(v);
        v("Mesh", _mesh);
    }

private:
    PrimitiveMesh _mesh = PrimitiveMesh::Box;
};

} // namespace engine

// What MeshRenderer and SkinnedMeshRenderer share: one of the built-in meshes, drawn with the object's world
// transform and its material's colour. The two stay distinct types, so looking up one never finds the other.
#pragma once

#include "engine/render/PrimitiveMesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class PrimitiveMeshRenderer : public Renderer {
public:
    PrimitiveMesh Mesh() const { return _mesh; }
    void SetMesh(PrimitiveMesh mesh) { _mesh = mesh; }
    /// True for an animated character's body part.
    virtual bool IsSkinned() const = 0;

    void Reflect(FieldVisitor& v) {
        Renderer::Reflect(v);
        v("Mesh", _mesh);
    }

protected:
    explicit PrimitiveMeshRenderer(PrimitiveMesh mesh) : _mesh(mesh) {}

private:
    PrimitiveMesh _mesh;
};

} // namespace engine

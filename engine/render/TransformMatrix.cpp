/*
 * Builds a transform's world matrix by recursing up to its root.
 */
#include "engine/render/TransformMatrix.h"

namespace engine {

Matrix4x4 LocalToWorldMatrix(const Transform& transform) {
    const Matrix4x4 local =
        Matrix4x4::TRS(transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale());
    const Transform* parent = transform.Parent();
    // The parent stands on the left, so the local transform is applied first.
    return parent != nullptr ? LocalToWorldMatrix(*parent) * local : local;
}

} // namespace engine

// The pointer's position in the world, through the main camera or a given one.
#pragma once

#include "engine/math/Vector.h"

namespace engine {
class Camera;
}

namespace Tessal {

/// Projects the pointer (pixels from the bottom-left corner, depth 0) with a camera's ScreenToWorldPoint. A
/// missing main camera, or an absent (null or destroyed) camera argument, raises
/// engine::NullReferenceException.
class MMouse {
public:
    MMouse() = default;

    /// The pointer projected through the main camera, with z set to 0.
    static engine::Vector3 GetMouseWorldPosition();
    /// The pointer projected through the main camera, z as projected.
    static engine::Vector3 GetMouseWorldPositionWithZ();
    /// The pointer projected through `worldCamera`, z as projected.
    static engine::Vector3 GetMouseWorldPositionWithZ(const engine::Camera* worldCamera);
    /// `screenPosition` (its z the depth in front of the camera) projected through `worldCamera`.
    static engine::Vector3 GetMouseWorldPositionWithZ(engine::Vector3 screenPosition,
                                                      const engine::Camera* worldCamera);
    /// Unit direction from `fromPosition` to GetMouseWorldPosition(); zero when they are 0.00001 or less
    /// apart.
    static engine::Vector3 GetDirToMouse(engine::Vector3 fromPosition);
};

} // namespace Tessal

/*
 * Turns the pointer's screen position into a world position through a camera, and from there into
 * a direction. The shorter overloads fill in the pointer or the main camera and end in the
 * two-argument one, the single place that dereferences the camera and projects.
 */
#include "utility/MMouse.h"

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

#include <cmath>

namespace Tessal {

engine::Vector3 MMouse::GetMouseWorldPosition() {
    engine::Vector3 world = GetMouseWorldPositionWithZ();
    world.z = 0;
    return world;
}

engine::Vector3 MMouse::GetMouseWorldPositionWithZ() {
    return GetMouseWorldPositionWithZ(engine::Input::MousePosition(), engine::Camera::Main());
}

engine::Vector3 MMouse::GetMouseWorldPositionWithZ(const engine::Camera* worldCamera) {
    return GetMouseWorldPositionWithZ(engine::Input::MousePosition(), worldCamera);
}

engine::Vector3 MMouse::GetMouseWorldPositionWithZ(engine::Vector3 screenPosition,
                                                   const engine::Camera* worldCamera) {
    return engine::Deref(worldCamera).ScreenToWorldPoint(screenPosition);
}

engine::Vector3 MMouse::GetDirToMouse(engine::Vector3 fromPosition) {
    const engine::Vector3 m = GetMouseWorldPosition();
    // The pointer's z is 0 here, so a fromPosition off that plane gives a direction that tilts in
    // z.
    const engine::Vector3 d{m.x - fromPosition.x, m.y - fromPosition.y, m.z - fromPosition.z};
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (length > 0.00001f)
        return {d.x / length, d.y / length, d.z / length};
    return {0, 0, 0};
}

} // namespace Tessal

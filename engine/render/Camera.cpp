/*
 * Converts points and rays between world, viewport and screen space for a perspective view, and
 * builds the view and projection matrices. The screen conversions scale by the pixel size and
 * leave the rest to the viewport ones, which share the same half-angle tangent and aspect. Results
 * are computed afresh from the current transform and screen size. Enabling registers the camera
 * with the RenderSystem, which is where Main searches.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

#include <cmath>
#include <numbers>

namespace engine {

Camera* Camera::Main() {
    Camera* found = nullptr;
    // The walk cannot stop early, so the null test keeps the first match.
    Engine::Current().GetSystem<RenderSystem>().Cameras().ForEach([&](Camera& camera) {
        if (found == nullptr && camera.GetGameObject().CompareTag(MainCameraTag))
            found = &camera;
    });
    return found;
}

int Camera::PixelWidth() const {
    return Engine::Current().ScreenWidth();
}

int Camera::PixelHeight() const {
    return Engine::Current().ScreenHeight();
}

float Camera::Aspect() const {
    const int w = PixelWidth(), h = PixelHeight();
    return w > 0 && h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    const Matrix4x4 cameraToWorld = Matrix4x4::TRS(t.Position(), t.Rotation(), Vector3::One());
    // Flips z after the inverse: a point 5 units ahead has z 5 in camera space and -5 in view
    // space.
    return Matrix4x4::Scale({1, 1, -1}) * cameraToWorld.Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const {
    return Matrix4x4::Perspective(_fieldOfView, Aspect(), _near, _far);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform& t = GetTransform();
    const Vector3 local = t.Rotation().Inverse() * (world - t.Position());
    // Dividing by 360 halves the angle while converting to radians: 60 degrees gives tan 30°,
    // about 0.577.
    const float tanHalf = std::tan(_fieldOfView * std::numbers::pi_v<float> / 360.0f);
    const float depth = local.z;
    // Perspective divide by the depth (a point on the camera plane gives infinities, as a projection does).
    const float nx = local.x / (depth * tanHalf * Aspect());
    const float ny = local.y / (depth * tanHalf);
    // Maps -1..1 to 0..1. Points behind the camera come out mirrored with a negative z, so callers
    // must check z.
    return {nx * 0.5f + 0.5f, ny * 0.5f + 0.5f, depth};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(PixelWidth()), v.y * static_cast<float>(PixelHeight()), v.z};
}

Vector3 Camera::ViewportDirection(float vx, float vy) const {
    const float tanHalf = std::tan(_fieldOfView * std::numbers::pi_v<float> / 360.0f);
    // Left unnormalised with z 1, so multiplying by a depth measures along the forward axis, not
    // along the slanted ray.
    return {(vx * 2 - 1) * tanHalf * Aspect(), (vy * 2 - 1) * tanHalf, 1};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * (ViewportDirection(viewport.x, viewport.y) * viewport.z);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const float w = static_cast<float>(PixelWidth()), h = static_cast<float>(PixelHeight());
    // An empty screen yields viewport 0 instead of a division by zero.
    return ViewportToWorldPoint({w > 0 ? screen.x / w : 0, h > 0 ? screen.y / h : 0, screen.z});
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    const Transform& t = GetTransform();
    const Vector3 direction = ViewportDirection(viewport.x, viewport.y);
    return Ray(t.Position() + t.Rotation() * (direction * _near), t.Rotation() * direction);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    const float w = static_cast<float>(PixelWidth()), h = static_cast<float>(PixelHeight());
    return ViewportPointToRay({w > 0 ? screen.x / w : 0, h > 0 ? screen.y / h : 0, 0});
}

void Camera::OnEnable() {
    Engine::Current().GetSystem<RenderSystem>().Register(*this);
}

void Camera::OnDisable() {
    Engine::Current().GetSystem<RenderSystem>().Unregister(*this);
}

} // namespace engine

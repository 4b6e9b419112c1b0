// A perspective camera looking along its object's forward axis (+z), with the screen as its viewport.
//
// Screen points are pixels from the bottom-left corner, with z the distance in front of the camera (along
// its forward axis); viewport points run from 0 to 1 across the view, z the same distance.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/serialization/Reflection.h"

namespace engine {

class Camera : public Component {
public:
    /// The first enabled camera of an active object tagged "MainCamera", or nullptr.
    static Camera* Main();
    static constexpr const char* MainCameraTag = "MainCamera";

    /// Vertical field of view in degrees (default 60).
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float NearClipPlane() const { return _near; }
    void SetNearClipPlane(float distance) { _near = distance; }
    float FarClipPlane() const { return _far; }
    void SetFarClipPlane(float distance) { _far = distance; }
    /// What the window clears the view to.
    engine::Color BackgroundColor() const { return _background; }
    void SetBackgroundColor(engine::Color color) { _background = color; }

    /// The screen size in pixels.
    int PixelWidth() const;
    int PixelHeight() const;
    /// Width over height (1 for an empty screen).
    float Aspect() const;

    /// World to view space (OpenGL convention: x right, y up, looking down -z); ignores the object's scale.
    Matrix4x4 WorldToCameraMatrix() const;
    /// View to clip space.
    Matrix4x4 ProjectionMatrix() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    /// The world point under a screen point (x, y pixels) at the distance z in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    /// The ray from the near plane through a screen point (z ignored).
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

public:
    void Reflect(FieldVisitor& v) {
        v("FieldOfView", _fieldOfView);
        v("NearClipPlane", _near);
        v("FarClipPlane", _far);
        v("BackgroundColor", _background);
    }

private:
    /// Camera-space direction (x right, y up, z forward) of a viewport point, at depth 1.
    Vector3 ViewportDirection(float vx, float vy) const;

    float _fieldOfView = 60;
    float _near = 0.3f;
    float _far = 1000;
    engine::Color _background{0.19f, 0.30f, 0.47f, 1};
};

} // namespace engine

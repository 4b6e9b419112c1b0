// Editor gizmos: shapes that components draw in the scene preview (the game not playing), and the flag
// that tells whether the game is playing.
//
// A component that draws gizmos also derives from GizmoDrawer; when the window asks for the gizmos of a
// frame (RenderSystem::CollectGizmos) and the game is not playing, OnDrawGizmos is called on every enabled
// one of an active object, the gizmo colour reset to white before each. Shapes drawn at any other time are
// ignored.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

class GizmoDrawer {
public:
    virtual ~GizmoDrawer() = default;
    virtual void OnDrawGizmos() = 0;
};

struct GizmoDraw {
    enum class GizmoShape { SolidSphere, SolidCube };
    GizmoShape Shape = GizmoShape::SolidCube;
    Vector3 Center;
    /// Full extent along each axis (a sphere's diameter), so a unit primitive scaled by it fits.
    Vector3 Size;
    engine::Color Color;
};

class Gizmos {
public:
    static Color GetColor();
    static void SetColor(Color color);
    static void DrawSphere(Vector3 center, float radius);
    static void DrawCube(Vector3 center, Vector3 size);
};

class Application {
public:
    /// True while the game plays (the default); false in the scene preview. False without an engine.
    static bool IsPlaying();
    static void SetPlaying(bool playing);
};

} // namespace engine
